/*
 * Turns VDR channel lines into channel records. A line starting with ':' can move the next channel
 * number; other lines that are not skipped are split at ':' and pass through the field readers in
 * turn. The first reader that fails leaves its message in m_error, the line becomes an error and
 * reading goes on with the next. What the record cannot hold is noted in m_losses. The source is
 * read before frequency, parameters and symbol rate, because its SystemFamily decides how they are
 * understood, while the name waits in m_name until the entry is complete.
 */
#include "formats/VdrReader.h"

#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"
#include "formats/VdrParameters.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>

namespace {

// read checks this count before any field is used, so the readers may index fields 0 to 12 without
// a check of their own.
constexpr std::size_t kFieldCount = 13;

// clang-format off
// Letters the record has no field for, the value an export implies (-1 for
// absent) and the loss noted when a file says otherwise.
struct UncarriedLetter {
    char letter;
    int neutral;
    int alsoNeutral;
    const char* loss;
};
// C, M and S are not listed because the reader puts them into the record. Where only one value is
// neutral, it stands in both columns. For example, B7 is noted as a loss, while B8 or no B at all
// is not.
constexpr UncarriedLetter kUncarried[] = {
    {'B', 8,   8,   "dropped a bandwidth other than 8 MHz"},
    {'D', 0,   999, "dropped the low-priority code rate"},
    {'G', 999, 999, "dropped the guard interval"},
    {'I', 999, 999, "dropped the inversion"},
    {'N', 999, 999, "dropped the pilot setting"},
    {'O', 35,  0,   "dropped a roll-off other than 0.35"},
    {'P', 0,   0,   "dropped the stream id"},
    {'Q', 0,   0,   "dropped the T2 system id"},
    {'T', 999, 999, "dropped the transmission mode"},
    {'X', 0,   0,   "dropped the SISO/MISO mode"},
    {'Y', 0,   999, "dropped the hierarchy"},
};
// clang-format on

// The letters of kUncarried, as VdrParameters::letters has them.
constexpr std::uint32_t kUncarriedLetters = [] {
    std::uint32_t letters = 0;
    for (const UncarriedLetter& letter : kUncarried)
        letters |= std::uint32_t(1) << (letter.letter - 'A');
    return letters;
}();

std::optional<DWORD> number(std::string_view text, DWORD maximum)
{
    return fieldNumber(text, maximum);
}

// A ','-separated list of PID items "101", "102=deu", "102=deu@3", as far as
// the record needs it: the first PID, how many there were, and whether any
// had a language or type after '='. PID 0 without one does not count.
struct PidList {
    WORD first = 0;
    std::size_t count = 0;
    bool described = false;
};

// Adds the items of text to pids; false when one is bad.
bool pidList(std::string_view text, PidList& pids)
{
    if (text.empty())
        return true;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t equals = item.find('=');
        const auto pid = number(item.substr(0, equals), 0xFFFF);
        if (!pid)
            return false;
        const bool described = equals != std::string_view::npos;
        // A 0 with a description counts as an item: "0=deu,102" gives first 0, count 2 and
        // described true, while "0,102" gives first 102 and count 1.
        if (*pid != 0 || described) {
            // The count, not first, tells whether this is the first item, since first can be 0 for
            // an item that counted.
            if (pids.count++ == 0)
                pids.first = static_cast<WORD>(*pid);
            pids.described = pids.described || described;
        }
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

ChannelReadResult VdrReader::read(std::string_view text)
{
    // Room for more channels than the text can hold at the size of a real
    // line (over 32 bytes): a growing vector copies all it holds, while the
    // pages a reservation leaves unused are never touched.
    m_result.entries.reserve(text.size() / 32);
    m_result.lines.reserve(text.size() / 32);
    LineCursor cursor(text);
    std::string_view line;
    std::vector<std::string_view> fields;
    while (cursor.next(line)) {
        const std::size_t lineNumber = cursor.lineNumber();
        if (isSkippedLine(line))
            continue;
        // front() is defined here because empty lines were skipped above. Only a ':' in the very
        // first column makes a group line; one after blanks goes on to the field split.
        if (line.front() == ':') {
            readGroupLine(line.substr(1), lineNumber);
            continue;
        }
        splitFields(line, ':', fields);
        TunProgDataTag entry;
        m_losses.beginEntry();
        if (fields.size() != kFieldCount) {
            fail(std::to_string(fields.size())
                + " fields; a VDR channel has 13 (name:frequency:parameters:source:srate:VPID:APID:TPID:CAID:SID:"
                  "NID:TID:RID)");
        } else if (m_next > INT_MAX) {
            // Tested before the number is narrowed to int: after ':@2147483647' one channel still
            // gets that number and the next one ends here.
            fail("channel number above " + std::to_string(INT_MAX));
        } else if (readChannel(fields, entry)) {
            // Only a line that was read in full uses up a number, so a bad line leaves no gap: the
            // next good channel gets the number it would have had.
            entry.nChannel = static_cast<int>(m_next++);
            completeImportedEntry(entry);
            giveName(entry);
            m_result.entries.push_back(std::move(entry));
            // Pushed together with the entry, so that lines[i] is the line entries[i] came from.
            m_result.lines.push_back(lineNumber);
            continue;
        }
        // All three failing branches have called fail for this line, so m_error holds its message,
        // which is moved out here.
        m_result.errors.push_back(ChannelFileError{lineNumber, std::move(m_error)});
    }
    m_result.losses = m_losses.take();
    // The result is moved out and m_next stays where the text left it. Nothing resets them when
    // read begins, so each text needs a reader of its own.
    return std::move(m_result);
}

void VdrReader::readGroupLine(std::string_view line, std::size_t number)
{
    m_losses.beginEntry();
    if (!line.empty() && line.front() == '@') {
        std::size_t end = 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        // Only the digits directly after '@' are taken: ":@20 News" gives 20 and leaves " News"
        // for the check below. A bad number is reported here directly rather than through fail,
        // since group lines do not pass the error branch of read, and m_next stays as it was.
        const auto value = parseDecimal(line.substr(1, end - 1), 1, INT_MAX);
        if (!value) {
            m_result.errors.push_back(ChannelFileError{number, "':@' needs a channel number from 1 to 2147483647"});
            return;
        }
        // As VDR numbers them: a number at or below the next one changes
        // nothing.
        if (*value > m_next)
            m_next = *value;
        line.remove_prefix(end);
    }
    // A line that only sets a number, such as ":@20", or a bare ":" loses nothing; one with a
    // title does, because the result has no place for it.
    if (!trimmed(line).empty())
        m_losses.note("dropped group separators");
}

void VdrReader::giveName(TunProgDataTag& entry) const
{
    // A ':' in a name is written as '|', since ':' separates the fields: "A|B" becomes "A:B".
    // Names without '|' need no working copy.
    if (m_name.find('|') == std::string_view::npos) {
        entry.strName = m_name;
        return;
    }
    std::string fullName(m_name);
    for (char& c : fullName) {
        if (c == '|')
            c = ':';
    }
    entry.strName = fullName;
}

bool VdrReader::fail(std::string message)
{
    // Returns false so that a field reader can store its message and give up in one statement.
    m_error = std::move(message);
    return false;
}

bool VdrReader::readChannel(const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    readName(fields[0]);
    std::string error;
    const auto parameters = VdrParameters::parse(fields[2], error);
    if (!parameters)
        return fail("parameters '" + std::string(fields[2]) + "': " + error);
    SystemFamily family = SystemFamily::Other;
    int streamType = 2;
    // The order matters: readSource sets family, which the next three calls use. The chain stops
    // at the first failure, so m_error keeps the message of that field and no later one replaces
    // it.
    if (!readSource(fields[3], parameters->value('S').value_or(0) == 1, entry, family)
        || !readFrequency(fields[1], family, entry) || !readParameters(*parameters, family, entry)
        || !readSymbolRate(fields[4], family, entry) || !readVideoPid(fields[5], entry, streamType)
        || !readAudioPids(fields[6], entry) || !readTeletextPids(fields[7], entry) || !readCaIds(fields[8])
        || !readIds(fields, entry))
        return false;
    entry.byProgType = serviceTypeForPids(entry.wVideoPID, entry.wAudioPID);
    // The stream type from the VPID field refines the service type only when there is a video PID.
    // Without '=' it keeps its initial 2, which matches neither case, and the type derived from
    // the PIDs stands.
    if (entry.wVideoPID != 0 && streamType == 27)
        entry.byProgType = kServiceAdvancedHdTv;
    else if (entry.wVideoPID != 0 && streamType == 36)
        entry.byProgType = kServiceHevcTv;
    return true;
}

void VdrReader::readName(std::string_view name)
{
    // Name[,short name][;provider], '|' standing for ':'. VDR splits the
    // provider at the first ';' and the short name at the last ','.
    if (const std::size_t semicolon = name.find(';'); semicolon != std::string_view::npos) {
        m_losses.note("dropped the provider names");
        // The provider has to go first, or a ',' in it would be taken for the one before the short
        // name: "News,Nw;Prov,X" is cut to "News,Nw" and then to "News".
        name = name.substr(0, semicolon);
    }
    if (const std::size_t comma = name.rfind(','); comma != std::string_view::npos) {
        // A trailing ',' means an empty short name, which is removed without noting a loss.
        if (comma + 1 < name.size())
            m_losses.note("dropped the short names");
        name = name.substr(0, comma);
    }
    m_name = name;
}

bool VdrReader::readSource(std::string_view source, bool second, TunProgDataTag& entry, SystemFamily& family)
{
    // S<position>, C, T or A; the parameters' S picks the second generation.
    if (source.size() > 1 && (source[0] == 'S' || source[0] == 's')) {
        family = SystemFamily::Satellite;
        entry.dwStandard = second ? SYS_DVBS2 : SYS_DVBS;
        m_losses.note("dropped the satellite position");
    } else if (source == "C") {
        family = SystemFamily::Cable;
        entry.dwStandard = SYS_DVBC_ANNEX_A;
    } else if (source == "T") {
        family = SystemFamily::Terrestrial;
        entry.dwStandard = second ? SYS_DVBT2 : SYS_DVBT;
    } else if (source == "A") {
        family = SystemFamily::Atsc;
        entry.dwStandard = SYS_ATSC;
    } else {
        return fail("source '" + std::string(source) + "' is none of S<position>, C, T, A");
    }
    return true;
}

bool VdrReader::readFrequency(std::string_view field, SystemFamily family, TunProgDataTag& entry)
{
    // MHz for satellites; MHz, kHz or Hz for the others.
    const bool satellite = family == SystemFamily::Satellite;
    // The satellite limit, 4294967, keeps the multiplication by 1000 below within a DWORD: the
    // largest result is 4294967000.
    const auto frequency = number(field, satellite ? UINT_MAX / 1000 : UINT_MAX);
    if (!frequency)
        return fail("frequency '" + std::string(field) + "' is not a whole number that fits");
    DWORD hz = *frequency;
    if (satellite) {
        entry.dwFrequency = hz * 1000;
        return true;
    }
    // Scales up until the value reads as Hz: 474 becomes 474000 and then 474000000, and 474000
    // gets there in one step. A value under one million gives at most 999999000, so it cannot
    // overflow. Zero has to be excluded, as multiplying would never end the loop.
    while (hz != 0 && hz < 1'000'000)
        hz *= 1000;
    entry.dwFrequency = hz;
    return true;
}

bool VdrReader::readParameters(const VdrParameters& parameters, SystemFamily family, TunProgDataTag& entry)
{
    const char polarisation = parameters.polarisation();
    entry.bVerticalPos = polarisation == 'V' || polarisation == 'R' ? 1 : 0;
    if (polarisation == 'L' || polarisation == 'R')
        m_losses.note("took circular polarisation as linear (L horizontal, R vertical)");
    // Any polarisation letter, linear or circular, fails the line here, as only satellite channels
    // have one.
    if (family != SystemFamily::Satellite && polarisation != 0)
        return fail("polarisation letter on a non-satellite channel");
    // Reading through the optional needs a value, and there is one: parse refuses numbers outside
    // the table, and the defaults, 999 here and 2 or 999 for the modulation, are in their tables.
    entry.byFEC = *VdrParameters::codeRateFromVdr(parameters.value('C').value_or(999));
    const int defaultModulation = family == SystemFamily::Satellite ? 2 : 999;
    entry.byModulation = *VdrParameters::modulationFromVdr(parameters.value('M').value_or(defaultModulation));
    // One mask test spares the usual line the walk through the table; it must cover every letter
    // listed there, which is why kUncarriedLetters is built from it.
    if ((parameters.letters() & kUncarriedLetters) == 0)
        return true;
    for (const UncarriedLetter& letter : kUncarried) {
        const auto value = parameters.value(letter.letter);
        if (value && *value != letter.neutral && *value != letter.alsoNeutral)
            m_losses.note(letter.loss);
    }
    return true;
}

bool VdrReader::readSymbolRate(std::string_view field, SystemFamily family, TunProgDataTag& entry)
{
    // Kilo-symbols; terrestrial lines carry a placeholder.
    const auto srate = number(field, UINT_MAX / 1000);
    if (!srate)
        return fail("symbol rate '" + std::string(field) + "' is not a whole number that fits");
    // The field must be a valid number for every family, even where it is then replaced by 0. The
    // limit above keeps the product within a DWORD: 27500 becomes 27500000.
    entry.dwSymbolrate = family == SystemFamily::Satellite || family == SystemFamily::Cable ? *srate * 1000 : 0;
    return true;
}

bool VdrReader::readVideoPid(std::string_view field, TunProgDataTag& entry, int& streamType)
{
    // VPID[+PCR][=stream type].
    std::string_view vpid = field;
    // The type is cut off before '+' is looked for, since it comes last: "101+102=27" gives type
    // 27, then PCR PID 102, then video PID 101.
    if (const std::size_t equals = vpid.find('='); equals != std::string_view::npos) {
        const auto type = number(vpid.substr(equals + 1), 255);
        if (!type)
            return fail("VPID '" + std::string(field) + "': the stream type after '=' is not a number");
        streamType = static_cast<int>(*type);
        vpid = vpid.substr(0, equals);
    }
    if (const std::size_t plus = vpid.find('+'); plus != std::string_view::npos) {
        const auto pcr = number(vpid.substr(plus + 1), 0xFFFF);
        if (!pcr)
            return fail("VPID '" + std::string(field) + "': the PCR PID after '+' is not a number");
        vpid = vpid.substr(0, plus);
        const auto video = number(vpid, 0xFFFF);
        // A PCR PID of 0 or equal to the video PID loses nothing. An unreadable video PID is
        // passed over here and reported by the check that follows.
        if (*pcr != 0 && video && *pcr != *video)
            m_losses.note("dropped a PCR PID apart from the video PID");
    }
    const auto video = number(vpid, 0xFFFF);
    if (!video)
        return fail("VPID '" + std::string(field) + "' is not a PID from 0 to 65535");
    entry.wVideoPID = static_cast<WORD>(*video);
    return true;
}

bool VdrReader::readAudioPids(std::string_view apids, TunProgDataTag& entry)
{
    // APIDs[;Dolby APIDs], each PID[=language[@type]].
    PidList audio;
    const std::size_t semicolon = apids.find(';');
    // Both lists fill the same PidList, so a Dolby PID is used when no ordinary one counts:
    // "0;103" gives 103, while "101;103" gives 101 and notes that one was left out.
    if (!pidList(apids.substr(0, semicolon), audio)
        || (semicolon != std::string_view::npos && !pidList(apids.substr(semicolon + 1), audio)))
        return fail("APID '" + std::string(apids) + "' is not a list of PIDs from 0 to 65535");
    entry.wAudioPID = audio.first;
    if (audio.count > 1)
        m_losses.note("kept the first of several audio PIDs");
    if (audio.described)
        m_losses.note("dropped the audio languages");
    return true;
}

bool VdrReader::readTeletextPids(std::string_view tpids, TunProgDataTag& entry)
{
    // TPID[;subtitling PIDs].
    PidList teletext;
    PidList subtitles;
    const std::size_t semicolon = tpids.find(';');
    // Unlike audio, a second teletext PID makes the line fail; only the subtitling list may hold
    // several, of which the first is kept. The two lists are kept apart because each has its own
    // field in the record.
    if (!pidList(tpids.substr(0, semicolon), teletext) || teletext.count > 1
        || (semicolon != std::string_view::npos && !pidList(tpids.substr(semicolon + 1), subtitles)))
        return fail("TPID '" + std::string(tpids) + "' is not a PID with an optional ';' list of subtitling PIDs");
    entry.wTxtPID = teletext.first;
    entry.wSubtitlingPID = subtitles.first;
    if (subtitles.count > 1)
        m_losses.note("kept the first of several subtitling PIDs");
    if (subtitles.described)
        m_losses.note("dropped the subtitling languages");
    return true;
}

bool VdrReader::readCaIds(std::string_view field)
{
    // Hexadecimal, ',' between them; the record has no field.
    for (std::string_view caids = field;;) {
        const std::size_t comma = caids.find(',');
        const std::string_view caid = caids.substr(0, comma);
        // Moves past this item before it is checked; comma still tells at the end of the round
        // whether another one follows.
        caids.remove_prefix(comma == std::string_view::npos ? caids.size() : comma + 1);
        unsigned int value = 0;
        const auto [ptr, ec] = std::from_chars(caid.data(), caid.data() + caid.size(), value, 16);
        // The whole item must be hexadecimal digits: "17G2" stops at 'G' and fails, as does
        // "0x1702" at 'x'. An empty item fails too, so a field with no ids has to say "0", which
        // notes no loss.
        if (caid.empty() || ec != std::errc() || ptr != caid.data() + caid.size() || value > 0xFFFF)
            return fail("CAID '" + std::string(field) + "' is not a list of hexadecimal CA system ids");
        if (value != 0)
            m_losses.note("dropped the CA system ids");
        if (comma == std::string_view::npos)
            return true;
    }
}

bool VdrReader::readIds(const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    // SID, NID, TID and RID, each checked in turn.
    constexpr const char* kNames[] = {"SID", "NID", "TID", "RID"};
    WORD ids[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        // The four ids are the last of the 13 fields, at 9 to 12, in the order of kNames.
        const auto id = number(fields[9 + i], 0xFFFF);
        if (!id)
            return fail(
                std::string(kNames[i]) + " '" + std::string(fields[9 + i]) + "' is not a number from 0 to 65535");
        ids[i] = static_cast<WORD>(*id);
    }
    if (ids[3] != 0)
        m_losses.note("dropped the RID");
    // Stored only after all four have passed, so a bad id leaves these fields of the entry
    // untouched.
    entry.wServiceID = ids[0];
    entry.wNWID = ids[1];
    entry.wTSID = ids[2];
    return true;
}
