/*
 * Keeps an FLTK input and its model control in step, in both directions. For mouse, paste and
 * natively handled key events the input acts first; its text and selection are then copied to the
 * model, and the dialog is refreshed from there. showModel goes the other way and writes only what
 * differs. The dialog's refreshing flag keeps the two directions from feeding each other.
 */
#include "platform/backend/desktop/EditView.h"

#include "platform/backend/desktop/DesktopDialog.h"
#include "platform/backend/desktop/DialogUnits.h"
#include "platform/window/Control.h"
#include "platform/window/DialogWindow.h"

#include <FL/Fl.H>

#include <climits>
#include <string_view>

EditView::EditView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels)
    : Fl_Input(rect.x, rect.y, rect.w, rect.h),
      ControlView(control),
      m_dialog(dialog)
{
    textfont(FL_HELVETICA);
    textsize(fontPixels);
    // The model takes any length of text.
    maximum_size(INT_MAX);
    // No callback is needed: handle() picks up changes itself after each event it passes on.
    when(FL_WHEN_NEVER);
    showModel();
}

void EditView::showModel()
{
    const std::string& text = m_control.text();
    if (std::string_view(value(), static_cast<std::size_t>(size())) != text)
        value(text.data(), static_cast<int>(text.size()));
    // The selection comes after the text, because FLTK limits positions to the length of the text
    // it holds.
    const auto cursor = static_cast<int>(m_control.cursor());
    const auto anchor = static_cast<int>(m_control.anchor());
    if (position() != cursor || mark() != anchor)
        position(cursor, anchor);
    showEnabled(*this, m_control.enabled());
}

void EditView::copyToModel()
{
    const std::string_view text(value(), static_cast<std::size_t>(size()));
    if (text == m_control.text() && static_cast<std::size_t>(position()) == m_control.cursor()
        && static_cast<std::size_t>(mark()) == m_control.anchor())
        return;
    // The mark, the fixed end of the selection, goes first here, the reverse of the order
    // position() takes in showModel.
    m_control.syncFromView(text, static_cast<std::size_t>(mark()), static_cast<std::size_t>(position()));
}

void EditView::storeInModel()
{
    // During a refresh the model is the source: copying back or starting another refresh from here
    // would work against the one under way.
    if (m_dialog.refreshing())
        return;
    copyToModel();
    m_dialog.refresh();
}

int EditView::handle(int event)
{
    switch (event) {
    case FL_KEYBOARD:
        // The dialog's routing sees each key first; the input gets it only when the route is
        // Native.
        if (m_dialog.routeKey(&m_control) == KeyRoute::Native) {
            Fl_Input::handle(event);
            storeInModel();
        }
        // Keys the input does not use (Up, Down) must not reach FLTK's navigation.
        return 1;
    case FL_SHORTCUT:
        return 0;
    case FL_PUSH: {
        const int used = Fl_Input::handle(event);
        if (!m_dialog.refreshing()) {
            // The caret stays where the click put it: FocusReason::Mouse selects nothing.
            // Both changes reach the model before the view is refreshed from it.
            copyToModel();
            if (m_dialog.model().focus() != &m_control)
                m_dialog.model().setFocus(&m_control, FocusReason::Mouse);
            m_dialog.refresh();
        }
        return used;
    }
    // Pasted text arrives as an event of its own, possibly after the key that asked for it, so it
    // has to be stored here as well.
    case FL_DRAG:
    case FL_RELEASE:
    case FL_PASTE: {
        const int used = Fl_Input::handle(event);
        storeInModel();
        return used;
    }
    default:
        return Fl_Input::handle(event);
    }
}
