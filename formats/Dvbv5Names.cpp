/*
 * Translates the delivery system, modulation, code rate and key texts of channel files into
 * numbers, and the first three back into text. For reading, the compiler builds one hash table per
 * name list; a lookup yields the name's position in its list, and that position selects the kernel
 * code or is itself the key's number. For writing, separate arrays indexed by code hold the texts.
 * Everything shared is constexpr and only read at run time, so calls need no setup or order, and
 * the returned views point at string literals.
 */
#include "formats/Dvbv5Names.h"

#include <linux/dvb/frontend.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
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
// DeliverySystem is 11 in the enum, so this name has to be the twelfth here. A key inserted before
// it in just one of the two lists shifts one side and stops the build.
static_assert(kKeys[static_cast<int>(dvbv5::Key::DeliverySystem)] == "DELIVERY_SYSTEM");

// Names to their index by a perfect hash: every line of a file looks up its
// key, and most lines a value, so each lookup is one slot and one compare.
// A name is hashed by its length and its first and last eight bytes, two
// loads; the multiplier is searched for when compiling, until no two names
// of a table share a slot.
struct NameWords {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// count bytes from text[at] as one word, in the order a load from memory
// gives them.
constexpr std::uint64_t wordOf(std::string_view text, std::size_t at, std::size_t count)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(text[at + i]));
        // On a little-endian machine "DSS" becomes 0x535344, with the unused high bytes left 0.
        // The other branch puts the first byte on top, as a big-endian load would.
        word |= std::endian::native == std::endian::little ? byte << (8 * i) : byte << (8 * (7 - i));
    }
    return word;
}

constexpr NameWords wordsOf(std::string_view name)
{
    // Eight bytes can't be loaded from a shorter name without reading past its end, so its bytes
    // are gathered singly and last stays 0. An empty name gives two zero words.
    if (name.size() < 8)
        return {wordOf(name, 0, name.size()), 0};
    // memcpy can't run in constant evaluation, so the tables are built through wordOf. Both ways
    // must give identical words, or run-time lookups would miss names that are in the table.
    if (std::is_constant_evaluated())
        return {wordOf(name, 0, 8), wordOf(name, name.size() - 8, 8)};
    NameWords words;
    std::memcpy(&words.first, name.data(), 8);
    // From 8 to 15 bytes the two loads overlap: "POLARIZATION" gives "POLARIZA" and "RIZATION".
    std::memcpy(&words.last, name.data() + name.size() - 8, 8);
    return words;
}

constexpr std::size_t kSlots = 256;
// Marks an empty slot, so a table can hold at most 255 names, with indexes 0 to 254.
constexpr std::uint8_t kFree = 0xFF;
constexpr std::size_t slotOf(std::size_t length, NameWords words, std::uint64_t multiplier)
{
    // An 8-byte name has equal first and last words. Without the factor on last they would cancel,
    // and "QAM/AUTO" and "QAM/4_NR" would both mix to 8, a clash that no multiplier could resolve.
    const std::uint64_t mixed = words.first ^ (words.last * 0x9E3779B97F4A7C15u) ^ length;
    // The top 8 bits of the product give a slot from 0 to 255, so the shift and kSlots have to
    // change together.
    return static_cast<std::size_t>((mixed * multiplier) >> 56);
}

// Whether name, with these words, is candidate: the words and the length
// settle up to 16 bytes, only a longer name needs its middle compared.
constexpr bool sameName(std::string_view name, NameWords words, std::string_view candidate, NameWords candidateWords)
{
    return name.size() == candidate.size() && words.first == candidateWords.first && words.last == candidateWords.last
        && (name.size() <= 16 || name == candidate);
}

template <std::size_t N>
struct PerfectTable {
    std::array<std::string_view, N> names{};
    std::array<NameWords, N> words{};
    std::uint64_t multiplier = 0;
    std::array<std::uint8_t, kSlots> index{};  // kFree or the name's index

    int find(std::string_view name) const
    {
        const NameWords nameWords = wordsOf(name);
        const std::size_t at = index[slotOf(name.size(), nameWords, multiplier)];
        if (at == kFree)
            return -1;
        // A text that isn't in the table can still hash to an occupied slot, so the hit counts
        // only once the name itself matches.
        return sameName(name, nameWords, names[at], words[at]) ? static_cast<int>(at) : -1;
    }
};

template <std::size_t N>
constexpr PerfectTable<N> perfectTable(const std::array<std::string_view, N>& names)
{
    PerfectTable<N> table;
    table.names = names;
    for (std::size_t i = 0; i < N; ++i)
        table.words[i] = wordsOf(names[i]);
    // Odd multipliers far apart: neighbours would put short names, small
    // numbers, into the same top bits again.
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15u;
    std::uint64_t multiplier = golden;
    // Adding an even step to an odd start keeps each multiplier odd; the sum wraps modulo 2^64,
    // which is well defined for unsigned numbers.
    for (int attempt = 0; attempt < 1000; ++attempt, multiplier += 2 * golden) {
        table.multiplier = multiplier;
        // A failed attempt leaves some slots filled, so each new one starts from an empty index.
        table.index.fill(kFree);
        bool clash = false;
        for (std::size_t i = 0; i < N && !clash; ++i) {
            std::uint8_t& slot = table.index[slotOf(names[i].size(), table.words[i], multiplier)];
            clash = slot != kFree;
            slot = static_cast<std::uint8_t>(i);
        }
        if (!clash)
            return table;
    }
    // Zero signals that the search failed, and the static_assert below the tables turns it into a
    // build error. Listing the same name twice ends here, since equal names share a slot under
    // every multiplier.
    table.multiplier = 0;
    return table;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> asArray(const std::string_view (&names)[N])
{
    std::array<std::string_view, N> copy{};
    for (std::size_t i = 0; i < N; ++i)
        copy[i] = names[i];
    return copy;
}

template <typename Code, std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const std::pair<std::string_view, Code> (&pairs)[N])
{
    // Keeps the order of pairs, because fromName uses a position found among the names to index
    // the pairs.
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = pairs[i].first;
    return names;
}

constexpr auto kKeyTable = perfectTable(asArray(kKeys));
constexpr auto kSystemNames = namesOf(kSystems);
constexpr auto kModulationNames = namesOf(kModulations);
constexpr auto kCodeRateNames = namesOf(kCodeRates);
constexpr auto kSystemTable = perfectTable(kSystemNames);
constexpr auto kModulationTable = perfectTable(kModulationNames);
constexpr auto kCodeRateTable = perfectTable(kCodeRateNames);
static_assert(kKeyTable.multiplier != 0 && kSystemTable.multiplier != 0 && kModulationTable.multiplier != 0
    && kCodeRateTable.multiplier != 0);

// perfect must be built from the names of this same table; with another, the index would pick the
// wrong code.
template <typename Table, typename Perfect>
std::optional<DWORD> fromName(const Table& table, const Perfect& perfect, std::string_view name)
{
    const int i = perfect.find(name);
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
        // If two names had the same code, the one listed first would be written, while both could
        // still be read.
        if (names[static_cast<std::size_t>(code)].empty())
            names[static_cast<std::size_t>(code)] = text;
    }
    return names;
}
// Being constexpr, these also check kCodes: a code of 64 or more would index outside the array,
// which constant evaluation rejects.
constexpr auto kSystemByCode = byCode(kSystems);
constexpr auto kModulationByCode = byCode(kModulations);
constexpr auto kCodeRateByCode = byCode(kCodeRates);

std::string_view toName(const std::array<std::string_view, kCodes>& names, DWORD code)
{
    // A code within range that no name has also gives an empty view, because its element was never
    // filled.
    return code < kCodes ? names[code] : std::string_view();
}

std::optional<BYTE> asByte(std::optional<DWORD> value)
{
    if (!value)
        return std::nullopt;
    // The cast loses nothing for modulations and code rates, whose codes are all below kCodes.
    return static_cast<BYTE>(*value);
}

}  // namespace

namespace dvbv5 {

std::optional<DWORD> deliverySystemFromName(std::string_view name)
{
    return fromName(kSystems, kSystemTable, name);
}

std::string_view deliverySystemName(DWORD standard)
{
    return toName(kSystemByCode, standard);
}

std::optional<BYTE> modulationFromName(std::string_view name)
{
    return asByte(fromName(kModulations, kModulationTable, name));
}

std::string_view modulationName(DWORD modulation)
{
    return toName(kModulationByCode, modulation);
}

std::optional<BYTE> codeRateFromName(std::string_view name)
{
    return asByte(fromName(kCodeRates, kCodeRateTable, name));
}

std::string_view codeRateName(DWORD codeRate)
{
    return toName(kCodeRateByCode, codeRate);
}

int singleKeyIndex(std::string_view key)
{
    const int index = kKeyTable.find(key);
    return index >= 0 ? index : kUnknownKey;
}

int keyIndex(std::string_view key)
{
    // Single keys come first, so only a key missing from kKeys is tested for a family prefix.
    // "PID_06" gives kKeyFamily whatever follows the underscore, while "VIDEO_PID" is found here
    // and gives 3.
    const int index = singleKeyIndex(key);
    if (index >= 0)
        return index;
    if (key.starts_with("PID_") || key.starts_with("ISDBT_") || key.starts_with("ATSCMH_"))
        return kKeyFamily;
    return kUnknownKey;
}

}  // namespace dvbv5
