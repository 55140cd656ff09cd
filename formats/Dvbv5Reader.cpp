#include "formats/Dvbv5Reader.h"

#include "formats/Dvbv5Names.h"
#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

// clang-format off
// Keys the record has no field for, the values that say nothing an export
// would not say again, and the loss noted for any other value.
struct UncarriedKey {
    std::string_view key;
    std::string_view neutral;
    std::string_view alsoNeutral;
    const char* loss;
};
constexpr UncarriedKey kUncarried[] = {
    {"BANDWIDTH_HZ",      "8000000", "8000000", "dropped a bandwidth other than 8 MHz"},
    {"CODE_RATE_LP",      "NONE",    "AUTO",    "dropped the low-priority code rate"},
    {"GUARD_INTERVAL",    "AUTO",    "AUTO",    "dropped the guard interval"},
    {"INVERSION",         "AUTO",    "AUTO",    "dropped the inversion"},
    {"PILOT",             "AUTO",    "AUTO",    "dropped the pilot setting"},
    {"ROLLOFF",           "35",      "AUTO",    "dropped a roll-off other than 0.35"},
    {"STREAM_ID",         "0",       "-1",      "dropped the stream id"},
    {"TRANSMISSION_MODE", "AUTO",    "AUTO",    "dropped the transmission mode"},
    {"HIERARCHY",         "NONE",    "AUTO",    "dropped the hierarchy"},
    {"LNB",               "UNIVERSAL", "UNIVERSAL", "dropped the LNB settings"},
    {"SAT_NUMBER",        "0",       "-1",      "dropped the LNB settings"},
    {"DISEQC_WAIT",       "0",       "0",       "dropped the LNB settings"},
    {"FREQ_BPF",          "0",       "0",       "dropped the LNB settings"},
    {"VCHANNEL",          "",        "",        "dropped the virtual channel numbers"},
};
// clang-format on

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The bytes of word up to ' ' (a key's end is a blank or '='; in checked
// text the others are line ends) and those that are '=', each flagged in
// its top bit, exactly: no carry crosses bytes.
std::uint64_t keyStops(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t low7 = word & ~highs;
    const std::uint64_t upToSpace = ~((low7 + ones * 0x5F) | word) & highs;
    const std::uint64_t x = word ^ (ones * static_cast<unsigned char>('='));
    const std::uint64_t equals = ~(((x & ~highs) + ~highs) | x) & highs;
    return upToSpace | equals;
}

bool isDigit(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'} <= 9;
}

// How many of word's bytes, in the order of the text, are digits before
// the first that is not.
std::size_t leadingDigits(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t low7 = word & ~highs;
    const std::uint64_t atLeastZero = (low7 + ones * (0x80 - '0')) & highs;
    const std::uint64_t aboveNine = (low7 + ones * (0x80 - '9' - 1)) & highs;
    const std::uint64_t digits = atLeastZero & ~aboveNine & ~word & highs;
    return static_cast<std::size_t>(std::countr_zero(~digits & highs)) / 8;
}

// The number that eight digits give, each byte of word a digit's value,
// the first in its lowest byte (as a load gives them on a little-endian
// machine; bytes of 0 below them are leading zeros): three multiplications
// instead of one a digit.
DWORD eightDigits(std::uint64_t word)
{
    constexpr std::uint64_t mask = 0x000000FF000000FFu;
    constexpr std::uint64_t hundredMillion = 100 + (1000000ull << 32);
    constexpr std::uint64_t tenThousand = 1 + (10000ull << 32);
    word = word * 10 + (word >> 8);
    return static_cast<DWORD>((((word & mask) * hundredMillion) + (((word >> 16) & mask) * tenThousand)) >> 32);
}

// Whether p is at a line's end as trimmed() and LineCursor see it: blanks,
// one '\r', then '\n', which the line has. Then p is past that end.
bool atLineEnd(const char*& p)
{
    while (isBlank(*p))
        ++p;
    if (*p == '\r' && p[1] == '\n')
        ++p;
    if (*p != '\n')
        return false;
    ++p;
    return true;
}

// Where the key that starts at p ends: at the first byte up to ' ' or '=',
// found eight bytes at a time; nullptr when fewer than eight bytes are left
// before that (readLine reads such a line).
const char* keyEnd(const char* p, const char* end)
{
    for (;;) {
        if (end - p < 8)
            return nullptr;
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t stops = keyStops(word);
        if (stops != 0)
            return p + std::countr_zero(stops) / 8;
        p += 8;
    }
}

// Moves p from a key's end past the '=' and the blanks around it; false
// when the next byte that is not blank is no '='.
bool skipEquals(const char*& p)
{
    if (p[0] == ' ' && p[1] == '=' && p[2] == ' ') {
        p += 3;  // as dvbv5-scan writes it
    } else {
        while (isBlank(*p))
            ++p;
        if (*p != '=')
            return false;
        ++p;
    }
    while (isBlank(*p))
        ++p;
    return true;
}

// Up to nine digits from p, as fieldNumber reads them without a call: true
// with p past them and value theirs, false when p is at no digit.
bool plainDigits(const char*& p, const char* end, DWORD& value)
{
    const char* const digits = p;
    value = 0;
    if (std::endian::native == std::endian::little && end - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const std::size_t count = leadingDigits(word);
        // Subtracting '0' from every byte borrows only from the bytes after
        // the digits, which the shift drops.
        if (count != 0)
            value = eightDigits((word - 0x3030303030303030u) << (8 * (8 - count)));
        p += count;
        if (count == 8 && isDigit(*p))
            value = value * 10 + static_cast<DWORD>(*p++ - '0');
    } else {
        for (; p - digits < 9 && isDigit(*p); ++p)
            value = value * 10 + static_cast<DWORD>(*p - '0');
    }
    return p != digits;
}

bool isNumericKey(dvbv5::Key key)
{
    using dvbv5::Key;
    return key == Key::ServiceId || key == Key::NetworkId || key == Key::TransportId || key == Key::VideoPid
        || key == Key::AudioPid || key == Key::Frequency || key == Key::SymbolRate;
}

// The record's field for the keys of a 16-bit number.
WORD TunProgDataTag::*wordField(dvbv5::Key key)
{
    using dvbv5::Key;
    switch (key) {
    case Key::ServiceId:
        return &TunProgDataTag::wServiceID;
    case Key::NetworkId:
        return &TunProgDataTag::wNWID;
    case Key::TransportId:
        return &TunProgDataTag::wTSID;
    case Key::VideoPid:
        return &TunProgDataTag::wVideoPID;
    default:
        return &TunProgDataTag::wAudioPID;
    }
}

std::optional<DWORD> parsedNumber(std::string_view text, DWORD maximum)
{
    return fieldNumber(text, maximum);
}

// The first PID of a ' '-separated list, and how many there were; nullopt
// when one is not a PID.
std::optional<WORD> firstPid(std::string_view text, std::size_t& count)
{
    std::optional<WORD> first;
    count = 0;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view item = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (item.empty())
            continue;
        const auto pid = parsedNumber(item, 0xFFFF);
        if (!pid)
            return std::nullopt;
        if (!first)
            first = static_cast<WORD>(*pid);
        ++count;
    }
    return first ? first : std::optional<WORD>(0);
}

}  // namespace

ChannelReadResult Dvbv5Reader::read(std::string_view text)
{
    // The lines as LineCursor gives them: up to each '\n', one '\r' before
    // it dropped. Nearly every line is a blank line or a plain
    // "KEY = VALUE", read in one pass; every other line takes readLine. The
    // pass needs the line's '\n' (it stops there, so it checks for the end
    // of the text only where it reads whole words); a last line without one
    // takes readLine too.
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    const std::size_t lastBreak = text.rfind('\n');
    const char* const terminated = lastBreak == std::string_view::npos ? cursor : cursor + lastBreak + 1;
    std::size_t number = 0;
    // Room for more channels than the text can hold at the size ours and
    // dvbv5-scan's take (over 200 bytes): a growing vector copies all it
    // holds, while the pages a reservation leaves unused are never touched.
    m_result.entries.reserve(text.size() / 128);
    m_result.lines.reserve(text.size() / 128);
    for (;;) {
        readPlainLines(cursor, terminated, end, number);
        if (cursor == end)
            break;
        ++number;
        const auto* const lineEnd
            = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
        std::string_view line(cursor, static_cast<std::size_t>((lineEnd ? lineEnd : end) - cursor));
        cursor = lineEnd ? lineEnd + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        readLine(line, number);
    }
    closeSection();
    m_result.losses = m_losses.take();
    return std::move(m_result);
}

// Blank lines, and in a channel "KEY = VALUE" lines of a single key seen
// for the first time, with the value a number of the range the key allows
// when it is a number, each read in one pass, from cursor up to the first
// other line. The lines read are counted in number, and cursor is left at
// the start of that other line (or at end): readLine reads it, and reports
// what is wrong with it. Every line read here ends before terminated.
void Dvbv5Reader::readPlainLines(const char*& cursor, const char* terminated, const char* end, std::size_t& number)
{
    for (; cursor < terminated; ++number) {
        const char* p = cursor;
        while (isBlank(*p))
            ++p;
        if (*p == '\n' || (*p == '\r' && p[1] == '\n')) {
            cursor = p + (*p == '\n' ? 1 : 2);
            continue;
        }
        if (!m_section || *p == '[' || *p == '#' || *p == '=')
            return;
        const char* const keyStart = p;
        p = keyEnd(p, end);
        if (p == nullptr)
            return;
        const std::string_view key(keyStart, static_cast<std::size_t>(p - keyStart));
        if (!skipEquals(p))
            return;
        const int index = dvbv5::singleKeyIndex(key);
        if (index < 0)
            return;
        Section& section = *m_section;
        const std::uint64_t bit = std::uint64_t(1) << index;
        if (section.keysSeen & bit)
            return;
        const std::size_t line = number + 1;
        if (!readPlainValue(p, end, section, static_cast<dvbv5::Key>(index), key, line))
            return;
        section.keysSeen |= bit;
        cursor = p;
    }
}

// The value of a "KEY = VALUE" line from p, for readPlainLines: true, with
// p past the line's end, when it is read; false, with nothing read, when
// readLine has to.
bool Dvbv5Reader::readPlainValue(
    const char*& p, const char* end, Section& section, dvbv5::Key known, std::string_view key, std::size_t line)
{
    if (isNumericKey(known))
        return readPlainNumber(p, end, section, known);
    const char* const valueStart = p;
    const char* lineEnd = p;
    while (*lineEnd != '\n')
        ++lineEnd;
    const char* valueEnd = lineEnd;
    if (valueEnd != valueStart && valueEnd[-1] == '\r')
        --valueEnd;
    while (valueEnd != valueStart && isBlank(valueEnd[-1]))
        --valueEnd;
    // readKey marks the key as seen; marking it again does nothing.
    readKey(key, std::string_view(valueStart, static_cast<std::size_t>(valueEnd - valueStart)), line,
        static_cast<int>(known));
    p = lineEnd + 1;
    return true;
}

// A number key's value for readPlainValue: plain digits up to the line's
// end, within the key's range; a longer number, a list of PIDs or anything
// else takes readLine.
bool Dvbv5Reader::readPlainNumber(const char*& p, const char* end, Section& section, dvbv5::Key known)
{
    using dvbv5::Key;
    DWORD value = 0;
    if (!plainDigits(p, end, value) || !atLineEnd(p))
        return false;
    if (known == Key::Frequency) {
        section.frequency = value;
    } else if (known == Key::SymbolRate) {
        section.entry.dwSymbolrate = value;
    } else {
        if (value > 0xFFFF)
            return false;
        section.entry.*wordField(known) = static_cast<WORD>(value);
    }
    return true;
}

// One line of any kind, without its end.
void Dvbv5Reader::readLine(std::string_view line, std::size_t number)
{
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#')
        return;
    if (content.front() == '[') {
        closeSection();
        openSection(content, number);
        return;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        error(number, "neither a \"[name]\" line nor a \"KEY = VALUE\" line");
        return;
    }
    if (!m_section) {
        error(number, "\"KEY = VALUE\" before the first \"[name]\" line");
        return;
    }
    const std::string_view key = trimmed(content.substr(0, equals));
    readKey(key, trimmed(content.substr(equals + 1)), number, dvbv5::keyIndex(key));
}

void Dvbv5Reader::error(std::size_t line, std::string message)
{
    m_result.errors.push_back(ChannelFileError{line, std::move(message)});
    if (m_section)
        m_section->bad = true;
}

void Dvbv5Reader::badValue(std::string_view key, std::string_view value, std::size_t line, std::string_view what)
{
    error(line, std::string(key) + " = " + std::string(value) + ": " + std::string(what));
}

void Dvbv5Reader::openSection(std::string_view line, std::size_t lineNumber)
{
    m_section = Section{};  // not emplace(): clang judges Section not default-constructible here
    m_section->line = lineNumber;
    m_losses.beginEntry();
    // As libdvbv5 reads it: the name ends at the first ']', blanks before it
    // are not part of it.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        error(lineNumber, "\"[\" without its closing \"]\"");
        return;
    }
    if (close + 1 != line.size()) {
        error(lineNumber, "text after the name's closing \"]\"");
        return;
    }
    std::string_view name = line.substr(1, close - 1);
    name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
    m_section->name = name;
}

void Dvbv5Reader::readKey(std::string_view key, std::string_view value, std::size_t lineNumber, int index)
{
    if (index == dvbv5::kUnknownKey) {
        error(lineNumber, "unknown key " + std::string(key));
        return;
    }
    if (index < 0) {
        readUncarriedKey(key, value, index);
        return;
    }
    Section& section = *m_section;
    const std::uint64_t bit = std::uint64_t(1) << index;
    if (section.keysSeen & bit) {
        error(lineNumber, std::string(key) + " given twice in one channel");
        return;
    }
    section.keysSeen |= bit;
    const auto known = static_cast<dvbv5::Key>(index);
    if (known < dvbv5::Key::FirstUncarried)
        readCarriedKey(known, key, value, lineNumber);
    else
        readUncarriedKey(key, value, index);
}

void Dvbv5Reader::readCarriedKey(dvbv5::Key known, std::string_view key, std::string_view value, std::size_t lineNumber)
{
    Section& section = *m_section;
    TunProgDataTag& entry = section.entry;
    const auto bad = [&](std::string_view what) { badValue(key, value, lineNumber, what); };
    using dvbv5::Key;
    switch (known) {
    case Key::DeliverySystem:
        section.system = dvbv5::deliverySystemFromName(value);
        if (!section.system)
            bad("not a delivery system libdvbv5 knows");
        break;
    case Key::Frequency:
        section.frequency = parsedNumber(value, UINT_MAX);
        if (!section.frequency)
            bad("not a frequency from 0 to 4294967295");
        break;
    case Key::SymbolRate: {
        const auto rate = parsedNumber(value, UINT_MAX);
        if (!rate)
            bad("not a symbol rate from 0 to 4294967295");
        entry.dwSymbolrate = rate.value_or(0);
        break;
    }
    case Key::Modulation:
        section.modulation = dvbv5::modulationFromName(value);
        if (!section.modulation)
            bad("not a modulation libdvbv5 knows");
        break;
    case Key::InnerFec:
    case Key::CodeRateHp: {
        const auto rate = dvbv5::codeRateFromName(value);
        if (!rate)
            bad("not a code rate libdvbv5 knows");
        (known == Key::InnerFec ? section.innerFec : section.codeRateHp) = rate;
        break;
    }
    case Key::Polarization:
        if (value == "LEFT" || value == "RIGHT")
            m_losses.note("took circular polarisation as linear (L horizontal, R vertical)");
        if (value == "VERTICAL" || value == "RIGHT")
            entry.bVerticalPos = 1;
        else if (value != "HORIZONTAL" && value != "LEFT" && value != "OFF")
            bad("not HORIZONTAL, VERTICAL, LEFT, RIGHT or OFF");
        break;
    case Key::ServiceId:
    case Key::NetworkId:
    case Key::TransportId: {
        const auto id = parsedNumber(value, 0xFFFF);
        if (!id)
            bad("not a number from 0 to 65535");
        entry.*wordField(known) = static_cast<WORD>(id.value_or(0));
        break;
    }
    case Key::VideoPid:
    case Key::AudioPid:
        readPidList(known, key, value, lineNumber);
        break;
    case Key::FirstUncarried:
        break;
    }
}

void Dvbv5Reader::readPidList(dvbv5::Key known, std::string_view key, std::string_view value, std::size_t lineNumber)
{
    std::size_t count = 0;
    const auto pid = firstPid(value, count);
    if (!pid)
        badValue(key, value, lineNumber, "not a list of PIDs from 0 to 65535");
    m_section->entry.*wordField(known) = pid.value_or(0);
    if (count > 1) {
        m_losses.note(known == dvbv5::Key::VideoPid ? "kept the first of several video PIDs"
                                                    : "kept the first of several audio PIDs");
    }
}

// A key the record has no field for: the loss it stands for, unless its
// value says nothing an export would not say again.
void Dvbv5Reader::readUncarriedKey(std::string_view key, std::string_view value, int index)
{
    if (index == dvbv5::kKeyFamily && key.starts_with("PID_")) {
        m_losses.note("dropped the other PIDs (PID_xx)");
        return;
    }
    for (const UncarriedKey& uncarried : kUncarried) {
        if (uncarried.key.size() == key.size() && uncarried.key == key) {
            if (value != uncarried.neutral && value != uncarried.alsoNeutral)
                m_losses.note(uncarried.loss);
            return;
        }
    }
    m_losses.note("dropped tuning details the record has no field for");
}

void Dvbv5Reader::closeSection()
{
    if (!m_section)
        return;
    Section& section = *m_section;
    if (!section.bad && !section.system)
        error(section.line, "the channel has no DELIVERY_SYSTEM");
    if (!section.bad && !section.frequency)
        error(section.line, "the channel has no FREQUENCY");
    if (!section.bad && m_result.entries.size() >= static_cast<std::size_t>(INT_MAX))
        error(section.line, "more than 2147483647 channels");
    if (!section.bad) {
        TunProgDataTag& entry = section.entry;
        entry.dwStandard = *section.system;
        entry.dwFrequency = *section.frequency;
        const SystemFamily family = systemFamily(entry.dwStandard);
        const bool terrestrial = family == SystemFamily::Terrestrial;
        entry.byFEC = (terrestrial ? section.codeRateHp : section.innerFec).value_or(FEC_AUTO);
        entry.byModulation = section.modulation.value_or(family == SystemFamily::Satellite ? QPSK : QAM_AUTO);
        if (family != SystemFamily::Satellite)
            entry.bVerticalPos = 0;
        if (family != SystemFamily::Satellite && family != SystemFamily::Cable)
            entry.dwSymbolrate = 0;
        entry.byProgType = serviceTypeForPids(entry.wVideoPID, entry.wAudioPID);
        entry.nChannel = static_cast<int>(m_result.entries.size() + 1);
        completeImportedEntry(entry);
        entry.strName = section.name;
        m_result.entries.push_back(std::move(entry));
        m_result.lines.push_back(section.line);
    }
    m_section.reset();
}
