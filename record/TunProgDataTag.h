#pragma once
// One entry of the program list as the board library exchanges it: 68 bytes,
// little-endian, with fixed offsets. The name is the string object itself (one
// handle wide), not characters: whoever fills a record assigns into it and the
// record's owner releases it. The gaps at 30, 45 and 59 come from the natural
// alignment of the next field and carry no meaning.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#include <cstddef>

struct TunProgDataTag {
    int nChannel = 0;
    DWORD dwFrequency = 0;
    CString strName;
    DWORD dwStandard = 0;
    DWORD dwExtraInfo = 0;
    WORD wProgNr = 0;
    WORD wTSID = 0;
    WORD wNWID = 0;
    WORD wServiceID = 0;
    BYTE byModulation = 0;
    BYTE byFEC = 0;
    DWORD dwSymbolrate = 0;
    BOOL b22kHz = 0;
    BOOL bVerticalPos = 0;
    BYTE byProgType = 0;
    WORD wVideoPID = 0;
    WORD wAudioPID = 0;
    WORD wPMTPID = 0;
    WORD wTxtPID = 0;
    WORD wSubtitlingPID = 0;
    WORD wDataPID = 0;
    BYTE byIPFilter = 0;
    DWORD dwReserved1 = 0;
    DWORD dwReserved2 = 0;
};

// The size the editor passes with every record call.
inline constexpr int kTunProgDataSize = 68;

static_assert(sizeof(TunProgDataTag) == kTunProgDataSize);
static_assert(offsetof(TunProgDataTag, nChannel) == 0);
static_assert(offsetof(TunProgDataTag, dwFrequency) == 4);
static_assert(offsetof(TunProgDataTag, strName) == 8);
static_assert(offsetof(TunProgDataTag, dwStandard) == 12);
static_assert(offsetof(TunProgDataTag, dwExtraInfo) == 16);
static_assert(offsetof(TunProgDataTag, wProgNr) == 20);
static_assert(offsetof(TunProgDataTag, wTSID) == 22);
static_assert(offsetof(TunProgDataTag, wNWID) == 24);
static_assert(offsetof(TunProgDataTag, wServiceID) == 26);
static_assert(offsetof(TunProgDataTag, byModulation) == 28);
static_assert(offsetof(TunProgDataTag, byFEC) == 29);
static_assert(offsetof(TunProgDataTag, dwSymbolrate) == 32);
static_assert(offsetof(TunProgDataTag, b22kHz) == 36);
static_assert(offsetof(TunProgDataTag, bVerticalPos) == 40);
static_assert(offsetof(TunProgDataTag, byProgType) == 44);
static_assert(offsetof(TunProgDataTag, wVideoPID) == 46);
static_assert(offsetof(TunProgDataTag, wAudioPID) == 48);
static_assert(offsetof(TunProgDataTag, wPMTPID) == 50);
static_assert(offsetof(TunProgDataTag, wTxtPID) == 52);
static_assert(offsetof(TunProgDataTag, wSubtitlingPID) == 54);
static_assert(offsetof(TunProgDataTag, wDataPID) == 56);
static_assert(offsetof(TunProgDataTag, byIPFilter) == 58);
static_assert(offsetof(TunProgDataTag, dwReserved1) == 60);
static_assert(offsetof(TunProgDataTag, dwReserved2) == 64);
