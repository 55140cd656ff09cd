/*
 * Keeps the controls of a dialog and its focus, and turns keys, clicks and close requests into
 * control changes or commands to the host. A key is first tested as a dialog key; the rest go to
 * the focused control. Mouse clicks and keyboard presses meet in one press routine, so both behave
 * alike. The controls share the dialog's revision counter, and the host is called synchronously,
 * so state a command handler may read has to be set before the call.
 */
#include "platform/window/DialogWindow.h"

#include <algorithm>
#include <cassert>

DialogWindow::DialogWindow(const DialogTemplate& tmpl, std::span<const Accelerator> accelerators, DialogHost& host)
    : m_host(host),
      m_caption(tmpl.caption != nullptr ? tmpl.caption : ""),
      m_fontPointSize(tmpl.fontPointSize),
      m_rect{tmpl.x, tmpl.y, tmpl.cx, tmpl.cy},
      m_accelerators(accelerators),
      m_clientSize{tmpl.cx, tmpl.cy}
{
    // Each control is allocated on its own and keeps its address, which m_focus and the pointers
    // handed to callers rely on.
    m_controls.reserve(tmpl.controls.size());
    for (const ControlTemplate& control : tmpl.controls)
        m_controls.push_back(std::make_unique<Control>(control, *this, m_revision));
}

DialogWindow::~DialogWindow() = default;

Control* DialogWindow::control(int id) const
{
    // If two controls share an id, the one earlier in the template is found.
    for (const auto& control : m_controls) {
        if (control->id() == id)
            return control.get();
    }
    return nullptr;
}

Control* DialogWindow::controlAt(int x, int y) const
{
    // Later controls lie on top of earlier ones.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if ((*it)->rect().contains(x, y))
            return it->get();
    }
    return nullptr;
}

void DialogWindow::enable(Control& control, bool enabled)
{
    // The control is disabled before the focus moves, so the search below cannot pick it again.
    control.setEnabled(enabled);
    if (!enabled && m_focus == &control)
        moveFocus(+1, FocusReason::Program);
}

void DialogWindow::setFocus(Control* control, FocusReason reason)
{
    // A refused control leaves the present focus as it was; a null control clears it.
    if (control != nullptr && !control->takesFocus())
        return;
    m_focus = control;
    if (control != nullptr && control->isEdit() && reason == FocusReason::Tab)
        control->selectAll();
    ++m_revision;
}

void DialogWindow::moveFocus(int step, FocusReason reason)
{
    const auto count = static_cast<int>(m_controls.size());
    if (count == 0)
        return;
    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (m_controls[static_cast<std::size_t>(i)].get() == m_focus)
            start = i;
    }
    // Without a focus, the start is chosen so that the first step lands on an end of the list:
    // index 0 going forward, the last index going backward.
    if (start < 0)
        start = step > 0 ? count - 1 : 0;
    for (int n = 1; n <= count; ++n) {
        // Adding count before the second remainder keeps the index from being negative: with 4
        // controls, start 0 and step -1, -1 becomes 3. At n == count the starting control itself
        // is tried, so a lone tab stop keeps the focus.
        Control& candidate = *m_controls[static_cast<std::size_t>(((start + step * n) % count + count) % count)];
        if (candidate.tabStop() && candidate.takesFocus()) {
            setFocus(&candidate, reason);
            return;
        }
    }
    // No enabled tab stop is left: the focus rests nowhere.
    m_focus = nullptr;
    ++m_revision;
}

void DialogWindow::press(Control& control)
{
    if (!control.enabled())
        return;
    if (control.isCheckBox()) {
        // The check mark changes before the command is sent, so the host's handler reads the new
        // state. Without StyleAutoCheck only the command goes out.
        if ((control.style() & StyleAutoCheck) != 0)
            control.setChecked(!control.checked());
        m_host.hostCommand(static_cast<UINT>(control.id()));
    } else if (control.isButton()) {
        m_host.hostCommand(static_cast<UINT>(control.id()));
    }
}

const Accelerator* DialogWindow::acceleratorFor(KeyEvent event) const
{
    // The first matching entry wins. The result points into the caller's table, which the span
    // does not own, so that table must outlive the dialog.
    const auto it = std::find_if(m_accelerators.begin(), m_accelerators.end(),
        [&](const Accelerator& accelerator) { return accelerator.key == event; });
    return it != m_accelerators.end() ? &*it : nullptr;
}

bool DialogWindow::isDialogKey(KeyEvent event) const
{
    // Accelerators are tested first here and in dialogKey(), so a table entry for Tab or Escape
    // replaces the built-in meaning.
    if (acceleratorFor(event) != nullptr)
        return true;
    switch (event.key) {
    case Key::Tab:
    case Key::Enter:
    case Key::Escape:
        return true;
    case Key::F4:
        return event.modifiers == ModAlt;
    default:
        return false;
    }
}

InputResult DialogWindow::key(KeyEvent event)
{
    if (isDialogKey(event))
        return dialogKey(event);
    Control* focused = m_focus;
    if (focused != nullptr && focused->isEdit())
        return editKey(*focused, event);
    if (event.key == Key::Space && focused != nullptr && (focused->isButton() || focused->isCheckBox())) {
        press(*focused);
        return InputResult::Handled;
    }
    return InputResult::Ignored;
}

InputResult DialogWindow::dialogKey(KeyEvent event)
{
    if (const Accelerator* accelerator = acceleratorFor(event)) {
        m_host.hostCommand(accelerator->command);
        return InputResult::Handled;
    }
    switch (event.key) {
    case Key::Tab:
        // Tab with Ctrl or Alt counts as a dialog key but moves nothing, and the caller is told it
        // was ignored.
        if ((event.modifiers & (ModCtrl | ModAlt)) != 0)
            return InputResult::Ignored;
        moveFocus((event.modifiers & ModShift) != 0 ? -1 : +1, FocusReason::Tab);
        return InputResult::Handled;
    case Key::Escape:
        m_host.hostCommand(IDCANCEL);
        return InputResult::Handled;
    // No modifier test is needed: key() gets here without an accelerator only for F4 with Alt
    // alone.
    case Key::F4:
        closeRequest();
        return InputResult::Handled;
    case Key::Enter:
        // On a focused check box, Enter takes the second branch and sends IDOK. If OK is missing
        // or disabled, the key is still consumed.
        if (m_focus != nullptr && m_focus->isButton() && m_focus->enabled()) {
            press(*m_focus);
        } else if (Control* ok = control(static_cast<int>(IDOK)); ok != nullptr && ok->enabled()) {
            m_host.hostCommand(IDOK);
        }
        return InputResult::Handled;
    default:
        return InputResult::Ignored;
    }
}

InputResult DialogWindow::editKey(Control& edit, KeyEvent event)
{
    const Selecting selecting = (event.modifiers & ModShift) != 0 ? Selecting::Extend : Selecting::Move;
    switch (event.key) {
    case Key::Space:
        // The blank is typed here, so a backend that also passes it to typeText() would insert
        // two.
        edit.insert(" ");
        break;
    case Key::Left:
        edit.moveCaret(CaretMove::Left, selecting);
        break;
    case Key::Right:
        edit.moveCaret(CaretMove::Right, selecting);
        break;
    case Key::Home:
        edit.moveCaret(CaretMove::Home, selecting);
        break;
    case Key::End:
        edit.moveCaret(CaretMove::End, selecting);
        break;
    case Key::Backspace:
        edit.backspace();
        break;
    case Key::Delete:
        edit.deleteForward();
        break;
    default:
        // Letters and digits end up here; their text arrives through typeText().
        return InputResult::Ignored;
    }
    return InputResult::Handled;
}

void DialogWindow::typeText(std::string_view utf8)
{
    if (utf8.empty() || m_focus == nullptr || !m_focus->isEdit())
        return;
    m_focus->insert(utf8);
}

void DialogWindow::click(int id)
{
    Control* target = control(id);
    if (target == nullptr || !target->takesFocus())
        return;
    // Focus moves before the press, so a command handler already sees the clicked control focused.
    // For an edit, press() does nothing and the click just moves the focus.
    setFocus(target, FocusReason::Mouse);
    press(*target);
}

void DialogWindow::closeRequest()
{
    m_host.hostCommand(IDCANCEL);
}

// Any value other than ICON_BIG selects the small icon, matching icon().
void DialogWindow::setIcon(WPARAM which, HICON icon)
{
    (which == ICON_BIG ? m_bigIcon : m_smallIcon) = icon;
    ++m_revision;
}

void DialogWindow::setIconic(bool iconic)
{
    m_iconic = iconic;
    ++m_revision;
}

void DialogWindow::setClientSize(PixelSize size)
{
    m_clientSize = size;
}

void DialogWindow::paint()
{
    // Emptied first, so the log holds the operations of the latest paint alone.
    m_paintLog.clear();
    m_host.hostPaint();
}

void DialogWindow::end(int result)
{
    // Only records the outcome; the code running the modal loop has to look at ended() and
    // result().
    m_ended = true;
    m_result = result;
    ++m_revision;
}
