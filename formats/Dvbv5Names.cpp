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
static_assert(kKeys[static_cast<int>(dvbv5::Key::DeliverySystem)] == "DELIVERY_SYSTEM");

// Names to their index by a perfect hash: every line of a file looks up its
// key, and most lines a value, so each lookup is one slot and one compare.
// The multiplier is searched for when compiling, until no two names of the
// table share a slot.
constexpr std::uint32_t hashOf(std::string_view name)
{
    std::uint32_t hash = 0;
    for (const char c : name)
        hash = dvbv5::hashStep(hash, c);
    return hash;
}

constexpr std::size_t kSlots = 256;
constexpr std::size_t slotOf(std::uint32_t hash, std::uint32_t multiplier)
{
    return (hash * multiplier) >> 24;
}

struct PerfectTable {
    std::uint32_t multiplier = 0;
    std::array<signed char, kSlots> index{};
};

template <typename Names>
constexpr PerfectTable perfectTable(const Names& names)
{
    PerfectTable table;
    for (std::uint32_t multiplier = 0x9E3779B1u; multiplier != 0x9E3779B1u + 20000u; multiplier += 2) {
        table.multiplier = multiplier;
        table.index.fill(-1);
        bool clash = false;
        for (std::size_t i = 0; i < std::size(names) && !clash; ++i) {
            signed char& slot = table.index[slotOf(hashOf(names[i]), multiplier)];
            clash = slot >= 0;
            slot = static_cast<signed char>(i);
        }
        if (!clash)
            return table;
    }
    table.multiplier = 0;
    return table;
}

template <typename Code, std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const std::pair<std::string_view, Code> (&pairs)[N])
{
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = pairs[i].first;
    return names;
}

constexpr PerfectTable kKeyTable = perfectTable(kKeys);
constexpr auto kSystemNames = namesOf(kSystems);
constexpr auto kModulationNames = namesOf(kModulations);
constexpr auto kCodeRateNames = namesOf(kCodeRates);
constexpr PerfectTable kSystemTable = perfectTable(kSystemNames);
constexpr PerfectTable kModulationTable = perfectTable(kModulationNames);
constexpr PerfectTable kCodeRateTable = perfectTable(kCodeRateNames);
static_assert(kKeyTable.multiplier != 0 && kSystemTable.multiplier != 0 && kModulationTable.multiplier != 0 &&
              kCodeRateTable.multiplier != 0);

template <typename Names>
int lookUp(const PerfectTable& table, const Names& names, std::string_view name, std::uint32_t hash)
{
    const int i = table.index[slotOf(hash, table.multiplier)];
    return i >= 0 && names[static_cast<std::size_t>(i)] == name ? i : -1;
}

template <typename Table, typename Names>
std::optional<DWORD> fromName(const Table& table, const PerfectTable& perfect, const Names& names, std::string_view name)
{
    const int i = lookUp(perfect, names, name, hashOf(name));
    if (i < 0)
        return std::nullopt;
    return static_cast<DWORD>(table[static_cast<std::size_t>(i)].second);
}

// A table's names by code, for the writer: every code of the tables is
// below kCodes.
constexpr std::size_t kCodes = 64;
template <typename Table>
constexpr std::array<std::string_view, kCodes> byCode(const Table& table)
{
    std::array<std::string_view, kCodes> names{};
    for (const auto& [text, code] : table) {
        if (names[static_cast<std::size_t>(code)].empty())
            names[static_cast<std::size_t>(code)] = text;
    }
    return names;
}
constexpr auto kSystemByCode = byCode(kSystems);
constexpr auto kModulationByCode = byCode(kModulations);
constexpr auto kCodeRateByCode = byCode(kCodeRates);

std::string_view toName(const std::array<std::string_view, kCodes>& names, DWORD code)
{
    return code < kCodes ? names[code] : std::string_view();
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
    return fromName(kSystems, kSystemTable, kSystemNames, name);
}

std::string_view deliverySystemName(DWORD standard)
{
    return toName(kSystemByCode, standard);
}

std::optional<BYTE> modulationFromName(std::string_view name)
{
    return asByte(fromName(kModulations, kModulationTable, kModulationNames, name));
}

std::string_view modulationName(DWORD modulation)
{
    return toName(kModulationByCode, modulation);
}

std::optional<BYTE> codeRateFromName(std::string_view name)
{
    return asByte(fromName(kCodeRates, kCodeRateTable, kCodeRateNames, name));
}

std::string_view codeRateName(DWORD codeRate)
{
    return toName(kCodeRateByCode, codeRate);
}

int singleKeyIndex(std::string_view key, std::uint32_t hash)
{
    return lookUp(kKeyTable, kKeys, key, hash);
}

int keyIndex(std::string_view key)
{
    const int index = singleKeyIndex(key, hashOf(key));
    if (index >= 0)
        return index;
    if (key.starts_with("PID_") || key.starts_with("ISDBT_") || key.starts_with("ATSCMH_"))
        return kKeyFamily;
    return kUnknownKey;
}

}  // namespace dvbv5
