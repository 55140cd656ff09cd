/*
 * Recognises which zap layout a split line has and translates between value names and the kernel's
 * frontend codes. zapLineKind looks at the third field first, since inversion, polarisation and
 * modulation names do not overlap, and then lets the field count decide. The name tables serve
 * both directions: readers look up a name, writers a code.
 */
#include "formats/ZapLine.h"

#include <linux/dvb/frontend.h>

#include <utility>

namespace {

// clang-format off
constexpr std::pair<std::string_view, fe_code_rate> kCodeRates[] = {
    {"FEC_NONE", FEC_NONE}, {"FEC_1_2", FEC_1_2}, {"FEC_2_3", FEC_2_3}, {"FEC_3_4", FEC_3_4},
    {"FEC_4_5", FEC_4_5},   {"FEC_5_6", FEC_5_6}, {"FEC_6_7", FEC_6_7}, {"FEC_7_8", FEC_7_8},
    {"FEC_8_9", FEC_8_9},   {"FEC_AUTO", FEC_AUTO}, {"FEC_3_5", FEC_3_5}, {"FEC_9_10", FEC_9_10},
    {"FEC_2_5", FEC_2_5},
};
// The two VSB codes are listed under two names each. Both are accepted when reading, and table
// order decides which is written: "8VSB" stands before "VSB_8", so moving it would change the
// output.
constexpr std::pair<std::string_view, fe_modulation> kModulations[] = {
    {"QPSK", QPSK},       {"QAM_16", QAM_16},   {"QAM_32", QAM_32},   {"QAM_64", QAM_64},
    {"QAM_128", QAM_128}, {"QAM_256", QAM_256}, {"QAM_AUTO", QAM_AUTO}, {"8VSB", VSB_8},
    {"16VSB", VSB_16},    {"PSK_8", PSK_8},     {"APSK_16", APSK_16}, {"APSK_32", APSK_32},
    {"DQPSK", DQPSK},     {"VSB_8", VSB_8},     {"VSB_16", VSB_16},
};
// clang-format on

bool isPolarisation(std::string_view field)
{
    return field.size() == 1 && std::string_view("hvlrHVLR").find(field[0]) != std::string_view::npos;
}

}  // namespace

ZapKind zapLineKind(const std::vector<std::string_view>& fields)
{
    const std::size_t count = fields.size();
    // Guards the access to the third field below.
    if (count < 3)
        return ZapKind::None;
    const std::string_view third = fields[2];
    if (third.starts_with("INVERSION_")) {
        // Each layout has two valid counts because the closing SID is optional: 8 or 9 fields for
        // cable, 12 or 13 for terrestrial.
        if (count == 8 || count == 9)
            return ZapKind::Cable;
        if (count == 12 || count == 13)
            return ZapKind::Terrestrial;
        return ZapKind::None;
    }
    if (isPolarisation(third)) {
        if (count == 8)
            return ZapKind::Satellite;
        // Seven fields: szap without its SID has a satellite number fourth,
        // libdvbv5's line a symbol rate in symbols.
        if (count == 7)
            return fields[3].size() > 3 ? ZapKind::SatelliteDvbv5 : ZapKind::Satellite;
        return ZapKind::None;
    }
    if ((count == 5 || count == 6) && zap::modulationFromName(third))
        return ZapKind::Atsc;
    return ZapKind::None;
}

namespace zap {

std::optional<BYTE> codeRateFromName(std::string_view name)
{
    for (const auto& [text, code] : kCodeRates) {
        if (text == name)
            return static_cast<BYTE>(code);
    }
    return std::nullopt;
}

// An empty view means the code has no name, which callers test with empty(). Otherwise the view
// refers to a string literal and stays valid.
std::string_view codeRateName(DWORD codeRate)
{
    for (const auto& [text, code] : kCodeRates) {
        if (static_cast<DWORD>(code) == codeRate)
            return text;
    }
    return {};
}

// The match is exact, including case: "QAM_64" is found, "qam_64" is not.
std::optional<BYTE> modulationFromName(std::string_view name)
{
    for (const auto& [text, code] : kModulations) {
        if (text == name)
            return static_cast<BYTE>(code);
    }
    return std::nullopt;
}

std::string_view modulationName(DWORD modulation)
{
    // The first name of a code is the one written.
    for (const auto& [text, code] : kModulations) {
        if (static_cast<DWORD>(code) == modulation)
            return text;
    }
    return {};
}

}  // namespace zap
