/*
 * Turns records into dvbv5 channel text, one block of lines per entry. write() walks the entries
 * once: writeEntry() checks an entry completely, builds its text in m_entry and appends that to
 * the result, or leaves a message in m_error through fail(), which write() files under the entry's
 * channel number. Losses gather in m_losses on the way and are taken at the end. The helpers at
 * the top copy without bounds checks, so they depend on writeEntry() having sized m_entry first.
 */
#include "formats/Dvbv5Writer.h"

#include "formats/Dvbv5Names.h"
#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The text around each value, written as a whole: the writer appends these
// and numbers into one buffer, without a call per piece.
// clang-format off
constexpr std::string_view kServiceId      = "\tSERVICE_ID = ";
constexpr std::string_view kNetworkId      = "\tNETWORK_ID = ";
constexpr std::string_view kTransportId    = "\tTRANSPORT_ID = ";
constexpr std::string_view kVideoPid       = "\tVIDEO_PID = ";
constexpr std::string_view kAudioPid       = "\tAUDIO_PID = ";
// Constants that end in a line break hold whole lines and go through put(); those that end in " =
// " need putLine() to add the value and the break.
constexpr std::string_view kLnb            = "\tLNB = UNIVERSAL\n";
constexpr std::string_view kFrequency      = "\tFREQUENCY = ";
constexpr std::string_view kModulation     = "\tMODULATION = ";
constexpr std::string_view kVertical       = "\tPOLARIZATION = VERTICAL\n";
constexpr std::string_view kHorizontal     = "\tPOLARIZATION = HORIZONTAL\n";
constexpr std::string_view kSymbolRate     = "\tSYMBOL_RATE = ";
constexpr std::string_view kInnerFec       = "\tINNER_FEC = ";
constexpr std::string_view kRolloffPilot   = "\tROLLOFF = 35\n\tPILOT = AUTO\n";
constexpr std::string_view kBandwidth      = "\tBANDWIDTH_HZ = 8000000\n";
constexpr std::string_view kCodeRateHp     = "\tCODE_RATE_HP = ";
constexpr std::string_view kInversion      = "\tINVERSION = AUTO\n";
constexpr std::string_view kDeliverySystem = "\tDELIVERY_SYSTEM = ";
// clang-format on

// The most an entry's text takes besides its name: every line above once,
// each number and name at its longest; and what it nearly always stays below.
constexpr std::size_t kMostBesidesName = 512;
// Sizes only the first reserve, so a longer entry merely costs a reallocation. kMostBesidesName is
// the hard bound: any line added to an entry must still fit in it.
constexpr std::size_t kMostWithoutName = 300;

// The bytes a name cannot hold, by what each is.
constexpr unsigned kLineBreak = 1;
constexpr unsigned kBracket = 2;
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> bytes{};
    bytes['\n'] = bytes['\r'] = kLineBreak;
    bytes[']'] = kBracket;
    return bytes;
}();

// Inlined, so that each key's text is copied as the constant it is.
[[gnu::always_inline]] inline char* put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// A whole line: the key's text, the value, the line's end.
[[gnu::always_inline]] inline char* putLine(char* out, std::string_view key, std::string_view value)
{
    out = put(put(out, key), value);
    *out = '\n';
    return out + 1;
}

[[gnu::always_inline]] inline char* putLine(char* out, std::string_view key, DWORD value)
{
    char* const digits = put(out, key);
    // Ten digits hold any 32-bit value, so to_chars cannot fail here and its error code goes
    // unread.
    out = std::to_chars(digits, digits + 10, value).ptr;  // 4294967295 at most
    *out = '\n';
    return out + 1;
}

}  // namespace

ChannelWriteResult Dvbv5Writer::write(std::span<const TunProgDataTag> entries)
{
    std::size_t names = 0;
    // For 1000 entries with 10-byte names this leads to a reserve of 10000 + 1000 * 300 = 310000
    // bytes.
    for (const TunProgDataTag& entry : entries)
        names += entry.strName.view().size();
    m_result.text.reserve(names + entries.size() * kMostWithoutName);
    std::size_t position = 0;
    for (const TunProgDataTag& entry : entries) {
        m_losses.beginEntry();
        if (!writeEntry(entry)) {
            m_result.errors.push_back(ChannelFileError{
                static_cast<std::size_t>(entry.nChannel < 0 ? 0 : entry.nChannel), std::move(m_error)});
            continue;
        }
        // A refused entry takes no position: if channel 2 of 1, 2, 3 fails, channel 3 becomes the
        // second in the file, and its number is noted as dropped.
        if (entry.nChannel != static_cast<long long>(++position))
            m_losses.note("dropped channel numbers (dvbv5 numbers channels in file order)");
    }
    m_result.losses = m_losses.take();
    // m_result is a member, so without std::move the whole text would be copied. The move empties
    // it, hence one write per object.
    return std::move(m_result);
}

bool Dvbv5Writer::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

// All checks come before the first loss is noted or byte written, so a refused entry adds nothing
// to either.
bool Dvbv5Writer::writeEntry(const TunProgDataTag& entry)
{
    const std::string_view name = entry.strName.view();
    if (name.empty())
        return fail("the name is empty, which libdvbv5 cannot read back");
    // One look at each byte for both checks, the line break's first.
    unsigned found = 0;
    // The flags of all bytes are ORed: a name with both ']' and a line break gives 3, and the line
    // break is reported. The cast keeps bytes above 0x7F from becoming negative indexes where char
    // is signed.
    for (const char c : name)
        found |= kNameBytes[static_cast<unsigned char>(c)];
    const bool lineBreak = (found & kLineBreak) != 0;
    const bool bracket = (found & kBracket) != 0;
    if (lineBreak)
        return fail("the name holds a line break, which a dvbv5 \"[name]\" line cannot");
    if (bracket)
        return fail("the name holds ']', which ends a dvbv5 \"[name]\" line");
    if (name.front() == ' ' || name.front() == '\t')
        return fail("the name starts with a blank, which libdvbv5 drops");
    if (std::optional<std::string> problem = findNameProblem(name))
        return fail(std::move(*problem));

    const std::string_view system = dvbv5::deliverySystemName(entry.dwStandard);
    const std::string_view modulation = dvbv5::modulationName(entry.byModulation);
    const std::string_view codeRate = dvbv5::codeRateName(entry.byFEC);
    // An empty view means that dvbv5 has no word for the code; written anyway, it would leave a
    // key without a value.
    if (system.empty())
        return fail("dvbv5 has no name for delivery system " + describeStandard(entry.dwStandard));
    if (modulation.empty())
        return fail("dvbv5 has no name for modulation " + describeModulation(entry.byModulation));
    if (codeRate.empty())
        return fail("dvbv5 has no name for FEC " + describeCodeRate(entry.byFEC));

    noteDroppedFields(entry, ExtraPids::None, m_losses);
    // The PIDs can imply only 1, 2 or 0x0C, so an entry with a video PID and Prog-Type 0x19 is
    // noted here: its PIDs imply 1.
    if (entry.byProgType != serviceTypeForPids(entry.wVideoPID, entry.wAudioPID))
        m_losses.note("dropped a Prog-Type that dvbv5's PIDs do not imply");

    // The entry is written into m_entry, then appended whole: the text
    // holds it in full or not at all.
    if (m_entry.size() < name.size() + kMostBesidesName)
        m_entry.resize(name.size() + kMostBesidesName);
    // Taken after the resize, which may move the buffer. m_entry only grows, so later entries
    // reuse its memory.
    char* const start = m_entry.data();
    char* out = start;
    *out++ = '[';
    out = put(out, name);
    out = put(out, "]\n");
    out = putLine(out, kServiceId, entry.wServiceID);
    out = putLine(out, kNetworkId, entry.wNWID);
    out = putLine(out, kTransportId, entry.wTSID);
    // PID 0 counts as no stream, so its line is left out.
    if (entry.wVideoPID != 0)
        out = putLine(out, kVideoPid, entry.wVideoPID);
    if (entry.wAudioPID != 0)
        out = putLine(out, kAudioPid, entry.wAudioPID);
    const SystemFamily family = systemFamily(entry.dwStandard);
    if (family == SystemFamily::Satellite)
        out = put(out, kLnb);
    out = putLine(out, kFrequency, entry.dwFrequency);
    out = putLine(out, kModulation, modulation);
    switch (family) {
    case SystemFamily::Satellite:
        out = put(out, entry.bVerticalPos ? kVertical : kHorizontal);
        out = putLine(out, kSymbolRate, entry.dwSymbolrate);
        out = putLine(out, kInnerFec, codeRate);
        // libdvbv5 needs both to write a DVB-S2 channel in VDR's format.
        if (entry.dwStandard == SYS_DVBS2)
            out = put(out, kRolloffPilot);
        break;
    case SystemFamily::Cable:
        out = putLine(out, kSymbolRate, entry.dwSymbolrate);
        out = putLine(out, kInnerFec, codeRate);
        break;
    case SystemFamily::Terrestrial:
        out = put(out, kBandwidth);
        out = putLine(out, kCodeRateHp, codeRate);
        if (entry.dwSymbolrate != 0)
            m_losses.note("dropped the symbol rate of terrestrial entries");
        break;
    default:
        if (entry.dwSymbolrate != 0)
            m_losses.note("dropped the symbol rate of terrestrial entries");
        break;
    }
    out = put(out, kInversion);
    out = putLine(out, kDeliverySystem, system);
    *out++ = '\n';
    // The length comes from out, not from m_entry.size(): the buffer is larger than the text and
    // may still hold the end of an earlier entry.
    m_result.text.append(start, static_cast<std::size_t>(out - start));
    return true;
}
