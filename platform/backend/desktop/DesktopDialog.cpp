#include "platform/backend/desktop/DesktopDialog.h"

#include "platform/backend/desktop/ButtonView.h"
#include "platform/backend/desktop/CheckBoxView.h"
#include "platform/backend/desktop/EditView.h"
#include "platform/backend/desktop/FltkKeys.h"
#include "platform/backend/desktop/StaticView.h"
#include "platform/backend/desktop/WindowManagerHints.h"
#include "platform/window/DialogWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>

DesktopDialog::DesktopDialog(DialogWindow& model, double scale)
    : DesktopDialog(model, DialogUnits::measure(model.fontPointSize(), scale))
{}

DesktopDialog::DesktopDialog(DialogWindow& model, const DialogUnits& units)
    : Fl_Double_Window(units.x(model.rect().cx), units.y(model.rect().cy)),
      m_model(model),
      m_units(units),
      m_icons(model)
{
    copy_label(model.caption().c_str());
    // Not resizable: the layout is the template's.
    size_range(w(), h(), w(), h());
    callback(&DesktopDialog::closeBox, this);

    const int font = units.fontPixelSize();
    begin();
    for (const auto& control : model.controls()) {
        const PixelRect rect = units.rect(control->rect());
        switch (control->kind()) {
        case ControlKind::Edit:
            m_views.push_back(new EditView(*this, *control, rect, font));
            break;
        case ControlKind::PushButton:
            m_views.push_back(new ButtonView(*this, *control, rect, font));
            break;
        case ControlKind::CheckBox:
            m_views.push_back(new CheckBoxView(*this, *control, rect, font));
            break;
        case ControlKind::Static:
            m_views.push_back(new StaticView(*control, rect, font));
            break;
        }
    }
    end();
    m_shownRevision = model.revision();
}

DesktopDialog::~DesktopDialog()
{
    // Hiding now is closing, not minimising.
    m_phase = Phase::Closing;
    hide();
}

void DesktopDialog::open()
{
    m_icons.applyTo(*this);
    int screenX = 0;
    int screenY = 0;
    int screenW = 0;
    int screenH = 0;
    Fl::screen_work_area(screenX, screenY, screenW, screenH);
    position(screenX + std::max(0, (screenW - w()) / 2), screenY + std::max(0, (screenH - h()) / 2));
    m_phase = Phase::Shown;
    WindowManagerHints(WindowRole::Dialog, nullptr).show(*this);
    m_model.setClientSize({w(), h()});
    // Contents were shown when the widgets were made; now the focus.
    refresh(FocusClaim::Take);
}

ControlView* DesktopDialog::viewFor(const Control* control) const
{
    if (control == nullptr)
        return nullptr;
    const auto it = std::find_if(
        m_views.begin(), m_views.end(), [&](const ControlView* view) { return &view->control() == control; });
    return it != m_views.end() ? *it : nullptr;
}

void DesktopDialog::refresh(FocusClaim claim)
{
    if (m_refresh == RefreshState::Refreshing)
        return;
    m_refresh = RefreshState::Refreshing;
    const bool moved = m_model.revision() != m_shownRevision;
    // Enabled flags first: the focus can only go to an active widget.
    if (moved) {
        for (ControlView* view : m_views)
            view->showModel();
    }
    const FocusChange change = applyFocus(claim);
    // Taking the focus may move an input's caret (FLTK selects all on Tab):
    // the model's selection wins.
    if (ControlView* focused = viewFor(m_model.focus()); focused != nullptr && (moved || change == FocusChange::Moved))
        focused->showModel();
    m_shownRevision = m_model.revision();
    m_refresh = RefreshState::Idle;
}

bool DesktopDialog::holdsKeyboard() const
{
    const Fl_Widget* focus = Fl::focus();
    return visible() && focus != nullptr && (focus == this || contains(focus));
}

DesktopDialog::FocusChange DesktopDialog::applyFocus(FocusClaim claim)
{
    // A message box over the dialog keeps the keyboard until it is dismissed.
    if (Fl::modal() != nullptr && Fl::modal() != this)
        return FocusChange::Kept;
    if (claim == FocusClaim::IfHeld && !holdsKeyboard())
        return FocusChange::Kept;
    ControlView* view = viewFor(m_model.focus());
    Fl_Widget* target = view != nullptr ? &view->widget() : this;
    if (Fl::focus() == target)
        return FocusChange::Kept;
    if (target == this || !target->take_focus())
        Fl::focus(this);
    return FocusChange::Moved;
}

KeyRoute DesktopDialog::routeKey(Control* target)
{
    const int code = Fl::event_key();
    const int state = Fl::event_state();
    if (isCloseShortcut(code, state)) {
        m_model.closeRequest();
        refresh();
        return KeyRoute::Model;
    }
    const bool inEdit = target != nullptr && target->isEdit();
    const std::optional<KeyEvent> key = keyFromFltk(code, state);
    if (!key)
        return inEdit ? KeyRoute::Native : KeyRoute::Model;
    if (inEdit && !m_model.isDialogKey(*key))
        return KeyRoute::Native;
    m_model.key(*key);
    refresh();
    return KeyRoute::Model;
}

void DesktopDialog::click(Control& control)
{
    m_model.click(control.id());
    refresh();
}

int DesktopDialog::handle(int event)
{
    switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        // Keys reach the window itself when no control has the focus. Using
        // them all also keeps FLTK from closing the window on Escape.
        routeKey(m_model.focus());
        return 1;
    case FL_FOCUS:
        // The window got the keyboard back: the focus goes where the model
        // says, not to FLTK's first widget.
        showFocus();
        return 1;
    case FL_HIDE:
        if (m_phase == Phase::Shown && !m_model.iconic())
            m_model.setIconic(true);
        break;
    case FL_SHOW:
        if (m_phase == Phase::Shown && m_model.iconic())
            m_model.setIconic(false);
        break;
    default:
        break;
    }
    return Fl_Double_Window::handle(event);
}

void DesktopDialog::draw()
{
    m_model.paint();
    const auto& ops = m_model.paintLog();
    const bool standard = ops.empty()
        || std::any_of(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind == PaintOp::Kind::Default; });
    if (standard)
        Fl_Double_Window::draw();
    else
        drawPaintedIcons();
}

void DesktopDialog::drawPaintedIcons()
{
    // What the paint handler draws while the window is minimised: its
    // background and the icon.
    fl_rectf(0, 0, w(), h(), color());
    for (const PaintOp& op : m_model.paintLog()) {
        if (op.kind != PaintOp::Kind::DrawIcon)
            continue;
        const IconImage* image = AfxIconImage(op.icon, 32, 32);
        if (image == nullptr)
            continue;
        std::vector<unsigned char> pixels = WindowIcons::rgba(*image);
        Fl_RGB_Image picture(pixels.data(), image->width, image->height, 4);
        picture.draw(op.x, op.y);
    }
}

void DesktopDialog::resize(int x, int y, int w, int h)
{
    const bool resized = w != this->w() || h != this->h();
    Fl_Double_Window::resize(x, y, w, h);
    if (resized)
        WindowManagerHints(WindowRole::Dialog, nullptr).reapplyMotif(*this);
    m_model.setClientSize({w, h});
}

void DesktopDialog::closeBox(Fl_Widget* /*widget*/, void* self)
{
    // FLTK also calls this for an unused Escape; Escape is the dialog's key
    // and already went through routeKey.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    auto* dialog = static_cast<DesktopDialog*>(self);
    dialog->m_model.closeRequest();
    dialog->refresh();
}
