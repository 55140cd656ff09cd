#pragma once
// Window services: message boxes, system metrics and registered messages.

#include "platform/base/WinTypes.h"

// A modal message box captioned with the application title, over the main
// window; returns once the user has dismissed it (IDOK). A type without an
// MB_ICON* flag gets the class library's default for an OK box, the warning
// sign (MB_ICONEXCLAMATION). helpId is accepted and not used: the program
// ships no help.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// SM_CXICON and SM_CYICON: 32; anything else 0.
int GetSystemMetrics(int index);

// The same name always gives the same message number, from 0xC000 up.
UINT RegisterWindowMessage(LPCTSTR name);
