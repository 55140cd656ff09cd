#pragma once
// Dialog data exchange and validation functions.
//
// Numbers are decimal; blanks and tabs around them are allowed, and one '+'
// or (for signed members) '-' before the digits. Empty text, other characters,
// a minus sign on an unsigned member and any value that does not fit the
// member are refused, never saturated or wrapped: the function shows one
// prompt naming the accepted range and fails the exchange (CDataExchange).
// DWORD and UINT are the same 32-bit type here, so one overload serves both.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CDataExchange;
class CWnd;

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A UINT member held to [minimum, maximum] (ours, for a narrower record
// field): reading and range check in one, so that letters and a value out
// of range get the same prompt, naming this range. DDX_Text followed by
// DDV_MinMaxUInt would name UINT's range for letters.
void DDX_Text(CDataExchange* pDX, int id, UINT& value, UINT minimum, UINT maximum);
// Check boxes: 1 checked, 0 clear.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Binds the wrapper to the control (its m_hWnd) in either direction.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Refuses a saved value outside [minimum, maximum]; checks the control
// exchanged just before. Does nothing when loading the controls.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);

// The prompt for a refused value, e.g. "Please enter an integer between 0 and 255."
CString AfxRangePrompt(long long minimum, long long maximum);
