#pragma once
// The common base of the window model's objects (the dialog and its
// controls), so that one HWND can name any of them.

#include "platform/base/WinTypes.h"

class WindowObject {
public:
    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;
    virtual ~WindowObject() = default;

    HWND handle() noexcept { return reinterpret_cast<HWND>(this); }
    static WindowObject* fromHandle(HWND window) noexcept { return reinterpret_cast<WindowObject*>(window); }
};
