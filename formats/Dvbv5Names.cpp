#include "formats/Dvbv5Names.h"

#include <linux/dvb/frontend.h>

#include <array>
#include <iterator>
#include <utility>

namespace {

// clang-format off
constexpr std::pair<std::string_view, fe_delivery_system> kSystems[] = {
    {"DVBC/ANNEX_A", SYS_DVBC_ANNEX_A}, {"DVBC/ANNEX_B", SYS_DVBC_ANNEX_B},
    {"DVBC/ANNEX_C", SYS_DVBC_ANNEX_C}, {"DVBT", SYS_DVBT},         {"DVBT2", SYS_DVBT2},
    {"DSS", SYS_DSS},                   {"DVBS", SYS_DVBS},         {"DVBS2", SYS_DVBS2},
    {"DVBH", SYS_DVBH},                 {"ISDBT", SYS_ISDBT},       {"ISDBS", SYS_ISDBS},
    {"ISDBC", SYS_ISDBC},               {"ATSC", SYS_ATSC},         {"ATSCMH", SYS_ATSCMH},
    {"DTMB", SYS_DTMB},                 {"CMMB", SYS_CMMB},         {"DAB", SYS_DAB},
    {"TURBO", SYS_TURBO},
};
constexpr std::pair<std::string_view, fe_modulation> kModulations[] = {
    {"QPSK", QPSK},       {"QAM/16", QAM_16},   {"QAM/32", QAM_32},   {"QAM/64", QAM_64},
    {"QAM/128", QAM_128}, {"QAM/256", QAM_256}, {"QAM/AUTO", QAM_AUTO}, {"VSB/8", VSB_8},
    {"VSB/16", VSB_16},   {"PSK/8", PSK_8},     {"APSK/16", APSK_16}, {"APSK/32", APSK_32},
    {"DQPSK", DQPSK},     {"QAM/4_NR", QAM_4_NR},
};
constexpr std::pair<std::string_view, fe_code_rate> kCodeRates[] = {
    {"NONE", FEC_NONE}, {"1/2", FEC_1_2}, {"2/3", FEC_2_3},   {"3/4", FEC_3_4},   {"4/5", FEC_4_5},
    {"5/6", FEC_5_6},   {"6/7", FEC_6_7}, {"7/8", FEC_7_8},   {"8/9", FEC_8_9},   {"AUTO", FEC_AUTO},
    {"3/5", FEC_3_5},   {"9/10", FEC_9_10}, {"2/5", FEC_2_5},
};
// In the order of dvbv5::Key, then the keys no record field has.
constexpr std::string_view kKeys[] = {
    "SERVICE_ID", "NETWORK_ID", "TRANSPORT_ID", "VIDEO_PID", "AUDIO_PID", "FREQUENCY", "MODULATION",
    "POLARIZATION", "SYMBOL_RATE", "INNER_FEC", "CODE_RATE_HP", "DELIVERY_SYSTEM",
    "VCHANNEL", "LNB", "SAT_NUMBER", "DISEQC_WAIT", "FREQ_BPF", "ROLLOFF", "PILOT", "INVERSION", "STREAM_ID",
    "BANDWIDTH_HZ", "CODE_RATE_LP", "TRANSMISSION_MODE", "GUARD_INTERVAL", "HIERARCHY", "INTERLEAVING",
    "COUNTRY", "SCRAMBLING_SEQUENCE_INDEX", "LNA",
};
// clang-format on
static_assert(std::size(kKeys) <= 64, "a reader marks the keys it has seen in 64 bits");

// kKeys by a hash of length and three letters, open addressing: a key is
// looked up on every line of a file, and nearly always found at once.
constexpr std::size_t kKeyBuckets = 128;
constexpr std::size_t keyHash(std::string_view key)
{
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return (key.size() * 31 + at(0) * 7 + at(key.size() / 2) * 3 + at(key.size() - 1)) % kKeyBuckets;
}
constexpr std::array<int, kKeyBuckets> kKeyTable = [] {
    std::array<int, kKeyBuckets> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        std::size_t slot = keyHash(kKeys[i]);
        while (table[slot] >= 0)
            slot = (slot + 1) % kKeyBuckets;
        table[slot] = static_cast<int>(i);
    }
    return table;
}();
static_assert(kKeys[static_cast<int>(dvbv5::Key::DeliverySystem)] == "DELIVERY_SYSTEM");

template <typename Table>
auto fromName(const Table& table, std::string_view name)
{
    using Result = std::optional<DWORD>;
    for (const auto& [text, code] : table) {
        if (text == name)
            return Result(static_cast<DWORD>(code));
    }
    return Result();
}

template <typename Table>
std::string_view toName(const Table& table, DWORD code)
{
    for (const auto& [text, value] : table) {
        if (static_cast<DWORD>(value) == code)
            return text;
    }
    return {};
}

std::optional<BYTE> asByte(std::optional<DWORD> value)
{
    if (!value)
        return std::nullopt;
    return static_cast<BYTE>(*value);
}

}  // namespace

namespace dvbv5 {

std::optional<DWORD> deliverySystemFromName(std::string_view name)
{
    return fromName(kSystems, name);
}

std::string_view deliverySystemName(DWORD standard)
{
    return toName(kSystems, standard);
}

std::optional<BYTE> modulationFromName(std::string_view name)
{
    return asByte(fromName(kModulations, name));
}

std::string_view modulationName(DWORD modulation)
{
    return toName(kModulations, modulation);
}

std::optional<BYTE> codeRateFromName(std::string_view name)
{
    return asByte(fromName(kCodeRates, name));
}

std::string_view codeRateName(DWORD codeRate)
{
    return toName(kCodeRates, codeRate);
}

int keyIndex(std::string_view key)
{
    if (!key.empty()) {
        for (std::size_t slot = keyHash(key); kKeyTable[slot] >= 0; slot = (slot + 1) % kKeyBuckets) {
            if (kKeys[kKeyTable[slot]] == key)
                return kKeyTable[slot];
        }
    }
    if (key.starts_with("PID_") || key.starts_with("ISDBT_") || key.starts_with("ATSCMH_"))
        return kKeyFamily;
    return kUnknownKey;
}

}  // namespace dvbv5
