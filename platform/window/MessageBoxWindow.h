#pragma once
// The model of one modal message box: caption, icon, text and one OK
// button. Backends draw it and feed it input until it is dismissed.

#include "platform/base/WinTypes.h"
#include "platform/window/Key.h"

#include <cstdint>
#include <string>

// The icon beside a box's text, from the MB_ICON* bits of its type: the
// warning sign for MB_ICONEXCLAMATION (MB_ICONWARNING), none without icon
// bits. The program shows no other icon.
enum class MessageIcon : std::uint8_t { None, Warning };

class MessageBoxWindow {
public:
    MessageBoxWindow(std::string caption, std::string text, UINT type);

    const std::string& caption() const { return m_caption; }
    const std::string& text() const { return m_text; }
    UINT type() const { return m_type; }
    MessageIcon icon() const;
    const char* buttonText() const { return "OK"; }

    // Enter, Space and Escape press OK; other keys are ignored. Returns true
    // when the key was one of them.
    bool key(KeyEvent event);
    void pressOk();
    bool dismissed() const { return m_dismissed; }
    int result() const { return m_result; }

private:
    std::string m_caption;
    std::string m_text;
    UINT m_type;
    bool m_dismissed = false;
    int m_result = 0;
};
