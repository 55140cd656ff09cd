#pragma once
// CButton: a push button or check box of the dialog, bound by DDX_Control.

#include "platform/classlib/CWnd.h"

class CButton : public CWnd {
public:
    CButton() = default;
};
