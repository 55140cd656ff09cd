#include "tools/EntryText.h"

#include <linux/dvb/frontend.h>

namespace EntryText {

namespace {

// FIXME: take the names and the satellite test from the field meanings of
// the formats library once it has landed.
bool isSatellite(DWORD standard)
{
    return standard == SYS_DVBS || standard == SYS_DVBS2 || standard == SYS_TURBO || standard == SYS_ISDBS
        || standard == SYS_DSS;
}

// value / divisor as decimal text without trailing zeros in the fraction.
std::string decimal(DWORD value, DWORD divisor)
{
    std::string text = std::to_string(value / divisor);
    DWORD rest = value % divisor;
    if (rest == 0)
        return text;
    std::string fraction = std::to_string(rest + divisor).substr(1);  // leading zeros kept
    while (fraction.back() == '0')
        fraction.pop_back();
    return text + "." + fraction;
}

}  // namespace

std::string escapedName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                text += "\\x";
                text += kHex[byte >> 4];
                text += kHex[byte & 0xF];
            } else {
                text += c;
            }
        }
    }
    return text;
}

std::string systemName(DWORD standard)
{
    switch (standard) {
    case SYS_DVBS: return "DVB-S";
    case SYS_DVBS2: return "DVB-S2";
    case SYS_DVBC_ANNEX_A: return "DVB-C";
    case SYS_DVBT: return "DVB-T";
    case SYS_DVBT2: return "DVB-T2";
    default: return std::to_string(standard);
    }
}

std::string frequency(const TunProgDataTag& entry)
{
    return decimal(entry.dwFrequency, isSatellite(entry.dwStandard) ? 1000 : 1000000) + " MHz";
}

std::string polarisation(const TunProgDataTag& entry)
{
    if (!isSatellite(entry.dwStandard))
        return "-";
    return entry.bVerticalPos != 0 ? "V" : "H";
}

}  // namespace EntryText
