#pragma once
// The line layouts of zap files and the kernel-style value names they use
// ("INVERSION_AUTO", "FEC_3_4", "QAM_256", "BANDWIDTH_8_MHZ", "8VSB").
//
//   szap  name:MHz:h|v:satellite number:kilo-symbols:VPID:APID[:SID]
//         (also libdvbv5's name:kHz:H|V:symbols:VPID:APID:SID)
//   czap  name:Hz:inversion:symbols:FEC:modulation:VPID:APID[:SID]
//   tzap  name:Hz:inversion:bandwidth:FEC HP:FEC LP:modulation:transmission:
//         guard:hierarchy:VPID:APID[:SID]
//   azap  name:Hz:modulation:VPID:APID[:SID]

#include "platform/base/WinTypes.h"

#include <optional>
#include <string_view>
#include <vector>

enum class ZapKind { None, Satellite, SatelliteDvbv5, Cable, Terrestrial, Atsc };

// Which layout a line split at ':' has, judged by its field count and the
// value names in it; None when it is no zap line.
ZapKind zapLineKind(const std::vector<std::string_view>& fields);

namespace zap {

std::optional<BYTE> codeRateFromName(std::string_view name);
std::string_view codeRateName(DWORD codeRate);
std::optional<BYTE> modulationFromName(std::string_view name);
std::string_view modulationName(DWORD modulation);

}  // namespace zap
