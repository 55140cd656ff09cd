#pragma once
// What the window model calls back into: the dialog object that owns it.
// CDialog implements this and routes through its command map.

#include "platform/base/WinTypes.h"

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // A command: a button pressed (its id), IDOK, IDCANCEL or an accelerator's.
    virtual void hostCommand(UINT id) = 0;
    // WM_PAINT: the window needs painting.
    virtual void hostPaint() = 0;

protected:
    DialogHost() = default;
};
