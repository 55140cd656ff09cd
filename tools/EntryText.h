#pragma once
// How quorvel-store shows one entry's fields as text: names escaped onto one
// line, the delivery system by name, the frequency with its unit.

#include "record/TunProgDataTag.h"

#include <string>
#include <string_view>

namespace EntryText {

// The name on one line, safe for a terminal: escaped as escapedText
// (platform/base/EscapedText.h) escapes it, double quotes kept.
std::string escapedName(std::string_view name);
// The same appended to text, for a caller that reuses one buffer.
void appendEscapedName(std::string_view name, std::string& text);
// "DVB-S2", or the number for a code without a name.
std::string systemName(DWORD standard);
// "11836 MHz" for satellite systems (kilohertz), "474 MHz" for others
// (hertz); fractions where the value has them ("10714.25 MHz").
std::string frequency(const TunProgDataTag& entry);
// "V" or "H" on satellite systems, "-" elsewhere.
std::string polarisation(const TunProgDataTag& entry);

}  // namespace EntryText
