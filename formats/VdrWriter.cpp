/*
 * Turns channel records into VDR channel lines. write takes the entries in the order given and
 * hands each to writeEntry, which settles the name and the transponder parameters before it
 * appends anything, then emits the 13 fields from left to right. The helpers share m_result.text
 * as output, m_losses for what the format cannot carry, and m_error, which fail sets and write
 * moves into the error list. A refused entry is reported and the loop goes on. The result is moved
 * out at the end, so an object serves one call.
 */
#include "formats/VdrWriter.h"

#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"
#include "formats/VdrParameters.h"

namespace {

// value / 1000, rounded to the nearest; notes `loss` when it was not whole.
unsigned long thousandths(DWORD value, LossTally& losses, const char* loss)
{
    if (value % 1000 != 0)
        losses.note(loss);
    // Adding 500 first makes the division round halves up: 11493750 gives 11494 and 11493499 gives
    // 11493. The sum is formed in unsigned long, so where that is wider than DWORD a value near
    // the top of the range does not wrap.
    return (static_cast<unsigned long>(value) + 500) / 1000;
}

}  // namespace

ChannelWriteResult VdrWriter::write(std::span<const TunProgDataTag> entries)
{
    long long next = 1;
    // Room for the longest lines these entries can give: the pages a
    // reservation leaves unused are never touched, a growing text copies
    // all it holds.
    std::size_t names = 0;
    for (const TunProgDataTag& entry : entries)
        names += entry.strName.view().size();
    m_result.text.reserve(names + entries.size() * 128);
    for (const TunProgDataTag& entry : entries) {
        m_losses.beginEntry();
        // next is one past the last number taken, so this refuses duplicates as well as steps
        // back: after 5, both 5 and 4 fail. Zero and negative numbers fail from the start, and a
        // negative one is reported as 0 because the error field is unsigned.
        if (entry.nChannel < next) {
            m_result.errors.push_back(
                ChannelFileError{static_cast<std::size_t>(entry.nChannel < 0 ? 0 : entry.nChannel),
                    "channel numbers must ascend from 1"});
            continue;
        }
        const std::size_t mark = m_result.text.size();
        // A gap needs the number spelled out: for 1, 2, 7 the third entry is preceded by ":@7",
        // while 1 and 2 need nothing.
        if (entry.nChannel != next) {
            m_result.text += ":@";
            appendDecimal(m_result.text, static_cast<unsigned long>(entry.nChannel));
            m_result.text += '\n';
        }
        // Widened before the addition, since a channel number of INT_MAX plus one would overflow
        // an int.
        next = static_cast<long long>(entry.nChannel) + 1;
        if (!writeEntry(entry)) {
            // writeEntry refuses an entry before appending to the text, so what is cut here is the
            // ":@N" line written above for it.
            m_result.text.resize(mark);
            m_result.errors.push_back(ChannelFileError{static_cast<std::size_t>(entry.nChannel), std::move(m_error)});
        }
    }
    m_result.losses = m_losses.take();
    return std::move(m_result);
}

bool VdrWriter::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

bool VdrWriter::checkName(std::string_view name)
{
    if (hasLineBreak(name))
        return fail("the name holds a line break, which a VDR line cannot");
    if (name.empty())
        return fail("the name is empty, which VDR reads as a group line");
    if (isCommentLine(name))
        return fail("the name starts with '#', which VDR reads as a comment");
    // appendName writes ':' as '|', so a '|' of the name's own could not be told from a converted
    // colon.
    if (name.find('|') != std::string_view::npos)
        return fail("the name holds '|', which VDR reads as ':'");
    if (name.find(';') != std::string_view::npos)
        return fail("the name holds ';', which VDR reads as the start of the provider name");
    if (std::optional<std::string> problem = findNameProblem(name))
        return fail(std::move(*problem));
    return true;
}

bool VdrWriter::tuning(const TunProgDataTag& entry, VdrParameters& parameters, const char*& source)
{
    // Both lookups come before the switch, so an entry with several problems reports its FEC
    // first, then its modulation, and its delivery system last.
    const auto codeRate = VdrParameters::codeRateToVdr(entry.byFEC);
    const auto modulation = VdrParameters::modulationToVdr(entry.byModulation);
    if (!codeRate)
        return fail("FEC " + std::to_string(entry.byFEC) + " has no VDR code rate");
    if (!modulation)
        return fail("modulation " + std::to_string(entry.byModulation) + " has no VDR number");
    switch (entry.dwStandard) {
    case SYS_DVBS:
    case SYS_DVBS2:
        source = kVdrDefaultSatellite;
        parameters.setPolarisation(entry.bVerticalPos ? 'V' : 'H');
        parameters.set('C', *codeRate);
        parameters.set('M', *modulation);
        // DVB-S2's usual roll-off, which the record does not hold.
        if (entry.dwStandard == SYS_DVBS2)
            parameters.set('O', 35);
        parameters.set('S', entry.dwStandard == SYS_DVBS2 ? 1 : 0);
        return true;
    case SYS_DVBC_ANNEX_A:
        source = "C";
        parameters.set('C', *codeRate);
        parameters.set('M', *modulation);
        return true;
    case SYS_DVBT:
    case SYS_DVBT2:
        source = "T";
        // The record has no bandwidth, so 8 MHz is written for each terrestrial entry.
        parameters.set('B', 8);
        parameters.set('C', *codeRate);
        parameters.set('M', *modulation);
        parameters.set('S', entry.dwStandard == SYS_DVBT2 ? 1 : 0);
        return true;
    // ATSC lines get the modulation alone; the code rate found above is not written.
    case SYS_ATSC:
        source = "A";
        parameters.set('M', *modulation);
        return true;
    default:
        return fail("VDR cannot hold delivery system " + describeStandard(entry.dwStandard));
    }
}

void VdrWriter::appendName(std::string_view name)
{
    std::string& out = m_result.text;
    // A run at a time up to each ':', which goes out as '|'.
    for (std::string_view rest = name;;) {
        // Without a colon left, find gives npos and substr takes the whole rest, which ends the
        // loop. "A:B" comes out as "A|B", and "News, Sport" as "News, Sport," after the comma
        // check below.
        const std::size_t colon = rest.find(':');
        out.append(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        out += '|';
        rest.remove_prefix(colon + 1);
    }
    // VDR takes the text after the last ',' as the short name: an empty one
    // keeps a name's own commas.
    if (name.find(',') != std::string_view::npos)
        out += ',';
}

void VdrWriter::appendVideoPid(const TunProgDataTag& entry)
{
    std::string& out = m_result.text;
    appendDecimal(out, entry.wVideoPID);
    // Starts as the type a reader would infer from the two PIDs alone. A stream type suffix below
    // replaces it, and the final comparison tells whether Prog-Type survives the trip.
    BYTE impliedType = serviceTypeForPids(entry.wVideoPID, entry.wAudioPID);
    if (entry.wVideoPID != 0) {
        switch (entry.byProgType) {
        // Several types share one suffix, so at most one of each group matches the implied type;
        // the others are written the same way but noted as a loss. With video PID 101, 0x1F gives
        // "101=36".
        case 0x16:
        case 0x19:
        case 0x1C:
            out += "=27";
            impliedType = kServiceAdvancedHdTv;
            break;
        case 0x1F:
        case 0x20:
            out += "=36";
            impliedType = kServiceHevcTv;
            break;
        default:
            break;
        }
    }
    if (entry.byProgType != impliedType)
        m_losses.note("dropped a Prog-Type that VDR's PIDs do not imply");
}

bool VdrWriter::writeEntry(const TunProgDataTag& entry)
{
    const std::string_view name = entry.strName.view();
    VdrParameters parameters;
    const char* source = nullptr;
    // Everything that can refuse the entry happens here, ahead of the loss notes and the first
    // append, so a refused entry adds neither text nor dropped-field notes.
    if (!checkName(name) || !tuning(entry, parameters, source))
        return false;

    noteDroppedFields(entry, ExtraPids::TeletextAndSubtitling, m_losses);
    std::string& out = m_result.text;
    appendName(name);
    out += ':';
    // Satellite frequencies are held in kHz and the others in Hz, so the same division by 1000
    // yields MHz for the first and kHz for the rest.
    const SystemFamily family = systemFamily(entry.dwStandard);
    if (family == SystemFamily::Satellite)
        appendDecimal(out, thousandths(entry.dwFrequency, m_losses, "rounded satellite frequencies to whole MHz"));
    else
        appendDecimal(out, thousandths(entry.dwFrequency, m_losses, "rounded frequencies to whole kHz"));
    out += ':';
    parameters.appendTo(out);
    out += ':';
    out += source;
    out += ':';
    // VDR ignores the symbol rate of terrestrial and ATSC channels.
    if (family == SystemFamily::Satellite || family == SystemFamily::Cable) {
        appendDecimal(out, thousandths(entry.dwSymbolrate, m_losses, "rounded symbol rates to whole kilo-symbols"));
    } else {
        if (entry.dwSymbolrate != 0)
            m_losses.note("dropped the symbol rate of terrestrial entries");
        // The field must still be there, as readers find the later ones by position.
        out += '0';
    }
    out += ':';
    appendVideoPid(entry);
    out += ':';
    appendDecimal(out, entry.wAudioPID);
    out += ':';
    appendDecimal(out, entry.wTxtPID);
    if (entry.wSubtitlingPID != 0) {
        out += ';';
        appendDecimal(out, entry.wSubtitlingPID);
    }
    // CAID, and RID at the end of the line, are fixed at 0. With teletext 104, subtitling 105, SID
    // 28106, network 1 and transport stream 1101 the tail reads "104;105:0:28106:1:1101:0".
    out += ":0:";
    appendDecimal(out, entry.wServiceID);
    out += ':';
    appendDecimal(out, entry.wNWID);
    out += ':';
    appendDecimal(out, entry.wTSID);
    out += ":0\n";
    return true;
}
