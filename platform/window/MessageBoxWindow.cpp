/*
 * Derives a box's icon from its type bits and routes the closing keys through pressOk(), so key
 * and button leave the same result.
 */
#include "platform/window/MessageBoxWindow.h"

#include <utility>

MessageBoxWindow::MessageBoxWindow(std::string caption, std::string text, UINT type)
    : m_caption(std::move(caption)),
      m_text(std::move(text)),
      m_type(type)
{}

MessageIcon MessageBoxWindow::icon() const
{
    // Icon values share bits (0x30 contains 0x10 and 0x20), so the whole masked field is compared.
    return (m_type & MB_ICONMASK) == MB_ICONEXCLAMATION ? MessageIcon::Warning : MessageIcon::None;
}

bool MessageBoxWindow::key(KeyEvent event)
{
    switch (event.key) {
    case Key::Enter:
    case Key::Space:
    case Key::Escape:
        pressOk();
        return true;
    default:
        return false;
    }
}

void MessageBoxWindow::pressOk()
{
    m_dismissed = true;
    m_result = static_cast<int>(IDOK);
}
