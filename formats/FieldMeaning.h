#pragma once
// What the numbers of a program record mean. This is the one place in code
// that says it; docs/formats.md has the same table for people.
//
//   Standard        the Linux DVB API's delivery system (enum fe_delivery_system)
//   Modulation      enum fe_modulation
//   FEC outer/inner the inner code rate, enum fe_code_rate
//   Frequency       kHz for satellite systems, Hz for all others
//   Symbolrate      symbols per second
//   Vertical Pos    polarisation: 1 vertical, 0 horizontal
//   22 kHz          the LNB's tone: 1 selects the high band
//   Prog-Type       the DVB service type (1 TV, 2 radio, 0x0A, 0x0C, 0x16,
//                   0x19, 0x1F ...)
//   Prog-Nr         the MPEG program number, equal to the Service-ID in DVB
//
// The numbers come from <linux/dvb/frontend.h>, never retyped.

#include "platform/base/WinTypes.h"

#include <linux/dvb/frontend.h>

#include <string>
#include <string_view>

// The family a delivery system belongs to; decides the frequency unit and
// which tuning parameters a channel file holds.
enum class SystemFamily { Satellite, Cable, Terrestrial, Atsc, Other };

SystemFamily systemFamily(DWORD standard);
// True for the satellite systems, whose frequency is in kHz.
bool isSatellite(DWORD standard);

// "kHz" for satellite systems, "Hz" for all others.
std::string_view frequencyUnit(DWORD standard);

// Short display names ("DVB-S2", "8PSK", "3/4", "TV"); empty for a code
// without a meaning (reserved or beyond the kernel's enum). The isKnown...
// checks are true exactly where the name is not empty.
std::string_view standardName(DWORD standard);
std::string_view modulationName(DWORD modulation);
std::string_view codeRateName(DWORD codeRate);
std::string_view serviceTypeName(DWORD serviceType);

bool isKnownStandard(DWORD standard);
bool isKnownModulation(DWORD modulation);
bool isKnownCodeRate(DWORD codeRate);
bool isKnownServiceType(DWORD serviceType);

// A value with its meaning, as `quorvel-store show` prints it: "9 (8PSK)",
// "6 (DVB-S2)", "25 (H.264 HD TV)"; an unknown code gives "77 (unknown)".
std::string describeStandard(DWORD standard);
std::string describeModulation(DWORD modulation);
std::string describeCodeRate(DWORD codeRate);
std::string describeServiceType(DWORD serviceType);
// "11494000 kHz" or "506000000 Hz", the unit taken from the standard.
std::string describeFrequency(DWORD frequency, DWORD standard);
// "27500000 symbols/s".
std::string describeSymbolrate(DWORD symbolrate);
// "1 (vertical)", "0 (horizontal)".
std::string describePolarisation(BOOL vertical);
// "1 (on: high band)", "0 (off: low band)".
std::string describeTone(BOOL tone);

// A universal LNB switches to its high band at 11700 MHz: channel files
// without a tone of their own (VDR, dvbv5, zap) imply it by frequency.
inline constexpr DWORD kHighBandStartKHz = 11'700'000;
bool toneForFrequency(DWORD frequencyKHz);

// The DVB service types that channel files imply from their PIDs.
inline constexpr BYTE kServiceTv = 0x01;
inline constexpr BYTE kServiceRadio = 0x02;
inline constexpr BYTE kServiceData = 0x0C;
inline constexpr BYTE kServiceAdvancedSdTv = 0x16;
inline constexpr BYTE kServiceAdvancedHdTv = 0x19;
inline constexpr BYTE kServiceHevcTv = 0x1F;
