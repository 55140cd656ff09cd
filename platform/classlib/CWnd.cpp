/*
 * Turns class-library calls on a window into operations on the window model. Methods resolve
 * m_hWnd when called, to a dialog or to a control. Through a control's wrapper, dialog-wide calls
 * such as SetIcon or IsIconic act on the owning dialog. SendMessage handles the icon and paint
 * messages directly, consulting the message map for painting and the drag icon.
 */
#include "platform/classlib/CWnd.h"

#include "platform/classlib/CDialog.h"
#include "platform/window/Control.h"
#include "platform/window/DialogWindow.h"

#include <cassert>

DialogWindow* CWnd::dialogModel() const
{
    WindowObject* object = WindowObject::fromHandle(m_hWnd);
    if (auto* dialog = dynamic_cast<DialogWindow*>(object))
        return dialog;
    if (auto* control = dynamic_cast<Control*>(object))
        return &control->owner();
    return nullptr;
}

Control* CWnd::controlModel() const
{
    // Null for a dialog's own handle as well as for one that resolves to nothing.
    return dynamic_cast<Control*>(WindowObject::fromHandle(m_hWnd));
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    Control* control = controlModel();
    assert(control != nullptr && "EnableWindow on a window without a control");
    if (control == nullptr)
        return FALSE;
    // Read before the change, since the result reports the old state: TRUE when the control was
    // disabled.
    const BOOL wasDisabled = control->enabled() ? FALSE : TRUE;
    control->owner().enable(*control, enable != FALSE);
    return wasDisabled;
}

CWnd* CWnd::SetFocus()
{
    DialogWindow* dialog = dialogModel();
    if (dialog == nullptr)
        return nullptr;
    // Taken before the focus moves, because the return value is the control that had it.
    Control* previous = dialog->focus();
    // On a dialog's own wrapper controlModel gives null, so null is passed as the control to
    // focus.
    dialog->setFocus(controlModel(), FocusReason::Program);
    if (previous == nullptr)
        return nullptr;
    // Only a CDialog host can supply wrappers; with another host the focus call has been made, but
    // the result is null.
    auto* owner = dynamic_cast<CDialog*>(&dialog->host());
    return owner != nullptr ? owner->itemWrapper(previous->id()) : nullptr;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    if (Control* control = controlModel())
        control->setText(text != nullptr ? text : "");
}

CWnd* CWnd::GetDlgItem(int id) const
{
    DialogWindow* dialog = dialogModel();
    if (dialog == nullptr)
        return nullptr;
    auto* owner = dynamic_cast<CDialog*>(&dialog->host());
    return owner != nullptr ? owner->itemWrapper(id) : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    DialogWindow* dialog = dialogModel();
    switch (message) {
    case WM_SETICON: {
        if (dialog == nullptr)
            return 0;
        // The old icon is read before it is overwritten, as it is the message's result.
        HICON previous = dialog->icon(wParam);
        dialog->setIcon(wParam, reinterpret_cast<HICON>(lParam));
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND:
        if (dialog != nullptr)
            dialog->recordPaint({PaintOp::Kind::EraseIconBackground, 0, 0, nullptr});
        return 1;
    case WM_PAINT:
        // A map entry takes the place of OnPaint, so the default paint is then recorded only if
        // the handler calls Default itself.
        if (const MessageMapEntry* entry = findEntry(MessageKind::Paint, 0, 0))
            (this->*(entry->handler))();
        else
            OnPaint();
        return 0;
    case WM_QUERYDRAGICON:
        if (const MessageMapEntry* entry = findEntry(MessageKind::QueryDragIcon, 0, 0))
            return reinterpret_cast<LRESULT>((this->*(entry->iconHandler))());
        // Without a map entry the caller gets 0, which reads as a null icon.
        return 0;
    default:
        return 0;
    }
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::IsIconic() const
{
    const DialogWindow* dialog = dialogModel();
    return dialog != nullptr && dialog->iconic() ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* rect) const
{
    if (rect == nullptr)
        return;
    const DialogWindow* dialog = dialogModel();
    // The origin is fixed at 0,0, so right and bottom equal width and height. A control's wrapper
    // gets the dialog's client size, not its own.
    const PixelSize size = dialog != nullptr ? dialog->clientSize() : PixelSize{};
    *rect = RECT{0, 0, size.width, size.height};
}

void CWnd::Default()
{
    if (DialogWindow* dialog = dialogModel())
        dialog->recordPaint({PaintOp::Kind::Default, 0, 0, nullptr});
}

void CWnd::OnPaint()
{
    Default();
}
