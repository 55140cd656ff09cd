#pragma once
// CPaintDC: the paint context of one WM_PAINT. What is drawn through it is
// recorded in the window model (DialogWindow::paintLog), where backends and
// tests read it.

#include "platform/base/WinTypes.h"

class CWnd;
class DialogWindow;

class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return reinterpret_cast<HDC>(const_cast<CPaintDC*>(this)); }
    operator HDC() const { return GetSafeHdc(); }  // NOLINT(google-explicit-constructor)

    BOOL DrawIcon(int x, int y, HICON icon);

private:
    DialogWindow* m_model;
};
