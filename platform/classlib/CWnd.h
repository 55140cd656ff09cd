#pragma once
// CWnd: a thin wrapper around a window of the model, the dialog or one of its
// controls, named by its HWND. A CWnd holds no state of its own beyond the
// handle; whatever it sets goes into the window model.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/classlib/CCmdTarget.h"

class Control;
class DialogWindow;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override = default;

    HWND m_hWnd = nullptr;

    // Returns nonzero when the window was disabled before. Disabling the
    // focused control moves the focus to the next enabled tab stop.
    BOOL EnableWindow(BOOL enable = TRUE);
    // Returns the window that had the focus before (the dialog's wrapper of
    // it), or null.
    CWnd* SetFocus();

    void SetWindowText(LPCTSTR text);

    // The dialog's control with that identifier, or null. The wrapper is owned
    // by the dialog and stays valid while it lives.
    CWnd* GetDlgItem(int id) const;

    // WM_SETICON (returns the previous icon), WM_ICONERASEBKGND, WM_PAINT and
    // WM_QUERYDRAGICON are understood; anything else returns 0.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // WM_SETICON: bigIcon TRUE for the big icon, FALSE for the small one.
    HICON SetIcon(HICON icon, BOOL bigIcon);

    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;

protected:
    // Default painting: the backend draws the model as it stands.
    virtual void Default();
    void OnPaint();  // a message handler: reached through the message map

    DialogWindow* dialogModel() const;  // the dialog this window is or belongs to
    Control* controlModel() const;      // null for the dialog itself
};
