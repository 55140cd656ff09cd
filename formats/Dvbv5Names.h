#pragma once
// The value names of dvbv5 channel files, as libdvbv5 writes them
// ("DVBS2", "PSK/8", "2/3", "HORIZONTAL"), with the kernel's codes.

#include "platform/base/WinTypes.h"

#include <optional>
#include <string_view>

namespace dvbv5 {

std::optional<DWORD> deliverySystemFromName(std::string_view name);
std::string_view deliverySystemName(DWORD standard);  // empty when none
std::optional<BYTE> modulationFromName(std::string_view name);
std::string_view modulationName(DWORD modulation);
std::optional<BYTE> codeRateFromName(std::string_view name);
std::string_view codeRateName(DWORD codeRate);

// The keys libdvbv5 knows: a number below 64 for each single key, kKeyFamily
// for the families (PID_xx, ISDBT_..., ATSCMH_...), which may repeat, and
// kUnknownKey for any other, which is an error.
// The single keys a reader handles itself, by their keyIndex.
enum class Key {
    ServiceId,
    NetworkId,
    TransportId,
    VideoPid,
    AudioPid,
    Frequency,
    Modulation,
    Polarization,
    SymbolRate,
    InnerFec,
    CodeRateHp,
    DeliverySystem,
    FirstUncarried
};
inline constexpr int kKeyFamily = -2;
inline constexpr int kUnknownKey = -1;
int keyIndex(std::string_view key);

// keyIndex for the single keys alone: kUnknownKey for any other key, the
// families included.
int singleKeyIndex(std::string_view key);

}  // namespace dvbv5
