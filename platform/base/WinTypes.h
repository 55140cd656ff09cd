#pragma once
// The Windows integer and handle types the editor and the board library use,
// with their exact widths. Handles are opaque pointers into the window model.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCTSTR = const char*;
using LPCSTR = const char*;

static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(UINT) == 4 && sizeof(BOOL) == 4);

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Opaque handle types. A window handle points at an object of the window model,
// an icon handle at an icon group of the resource table, a device context at
// the paint context of one paint message. The tag types are never defined.
struct WindowHandleTag;
struct IconHandleTag;
struct DeviceContextTag;
using HWND = WindowHandleTag*;
using HICON = IconHandleTag*;
using HCURSOR = HICON;
using HDC = DeviceContextTag*;

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};
using CRect = RECT;

// Window messages the program sends or handles.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_SETICON = 0x0080;

inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Command identifiers and message box types/results.
inline constexpr UINT IDOK = 1;
inline constexpr UINT IDCANCEL = 2;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;  // the warning sign
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT BN_CLICKED = 0;
