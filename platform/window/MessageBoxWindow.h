#pragma once
// The model of one modal message box: caption, text and one OK button.
// Backends draw it and feed it input until it is dismissed.

#include "platform/window/Key.h"
#include "platform/base/WinTypes.h"

#include <string>

class MessageBoxWindow {
public:
    MessageBoxWindow(std::string caption, std::string text, UINT type);

    const std::string& caption() const { return m_caption; }
    const std::string& text() const { return m_text; }
    UINT type() const { return m_type; }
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
