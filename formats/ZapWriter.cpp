/*
 * Writes channel records as zap lines, choosing the szap, czap, tzap or azap layout by delivery
 * system. writeEntry first rules out what has no zap form, then appends the name, the tuning part
 * from one of the four append methods, and the PIDs and SID that all layouts share. What a layout
 * has no room for goes to m_losses, while m_error carries the reason for a refusal back to write.
 * Since the result is moved out at the end, an object serves one call.
 */
#include "formats/ZapWriter.h"

#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"
#include "formats/ZapLine.h"

ChannelWriteResult ZapWriter::write(std::span<const TunProgDataTag> entries)
{
    // Room for the longest lines these entries can give: the pages a
    // reservation leaves unused are never touched, a growing text copies
    // all it holds.
    std::size_t names = 0;
    for (const TunProgDataTag& entry : entries)
        names += entry.strName.view().size();
    m_result.text.reserve(names + entries.size() * 128);
    std::size_t position = 0;
    for (const TunProgDataTag& entry : entries) {
        m_losses.beginEntry();
        const std::size_t mark = m_result.text.size();
        if (!writeEntry(entry)) {
            // Keeps a refused entry from leaving part of a line in front of the next one.
            m_result.text.resize(mark);
            m_result.errors.push_back(ChannelFileError{
                static_cast<std::size_t>(entry.nChannel < 0 ? 0 : entry.nChannel), std::move(m_error)});
            continue;
        }
        // position advances for written entries only and so is the number a reader will assign.
        // With 1, 2, 5 the last is compared with 3 and noted; if 2 is refused, 3 is compared with
        // 2 and noted too.
        if (entry.nChannel != static_cast<long long>(++position))
            m_losses.note("dropped channel numbers (zap numbers channels in file order)");
    }
    m_result.losses = m_losses.take();
    return std::move(m_result);
}

bool ZapWriter::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

bool ZapWriter::checkName(std::string_view name)
{
    // Unlike VDR's format there is no substitute character here, and an extra colon would shift
    // the fields and change the count by which zapLineKind tells layouts apart.
    if (name.find(':') != std::string_view::npos)
        return fail("the name holds ':', which separates zap fields");
    if (isCommentLine(name))
        return fail("the name starts with '#', which zap reads as a comment");
    if (hasLineBreak(name))
        return fail("the name holds a line break, which a zap line cannot");
    if (std::optional<std::string> problem = findNameProblem(name))
        return fail(std::move(*problem));
    return true;
}

bool ZapWriter::writeEntry(const TunProgDataTag& entry)
{
    const std::string_view name = entry.strName.view();
    if (!checkName(name))
        return false;
    // Either name may come back empty. That matters only for layouts that write it, so the checks
    // below let satellite entries pass without both and ATSC entries without a FEC name.
    const std::string_view modulation = zap::modulationName(entry.byModulation);
    const std::string_view codeRate = zap::codeRateName(entry.byFEC);
    const bool satellite = entry.dwStandard == SYS_DVBS || entry.dwStandard == SYS_DVBS2;
    const bool cable = entry.dwStandard == SYS_DVBC_ANNEX_A || entry.dwStandard == SYS_DVBC_ANNEX_C;
    const bool terrestrial = entry.dwStandard == SYS_DVBT || entry.dwStandard == SYS_DVBT2;
    if (!satellite && !cable && !terrestrial && entry.dwStandard != SYS_ATSC)
        return fail("zap has no line for delivery system " + describeStandard(entry.dwStandard));
    if (!satellite && modulation.empty())
        return fail("zap has no name for modulation " + describeModulation(entry.byModulation));
    if ((cable || terrestrial) && codeRate.empty())
        return fail("zap has no name for FEC " + describeCodeRate(entry.byFEC));

    // Placed after the last refusal so that losses are noted for written entries alone. None,
    // because a zap line has room for neither the teletext nor the subtitling PID.
    noteDroppedFields(entry, ExtraPids::None, m_losses);
    if (entry.byProgType != serviceTypeForPids(entry.wVideoPID, entry.wAudioPID))
        m_losses.note("dropped a Prog-Type that zap's PIDs do not imply");
    std::string& out = m_result.text;
    out += name;
    out += ':';
    if (satellite)
        appendSatellite(entry);
    else if (cable)
        appendCable(entry, codeRate, modulation);
    else if (terrestrial)
        appendTerrestrial(entry, codeRate, modulation);
    else
        appendAtsc(entry, modulation);
    // The SID is written even when it is 0, giving each layout its full count: 8 fields for
    // satellite, 9 for cable, 13 for terrestrial and 6 for ATSC.
    out += ':';
    appendDecimal(out, entry.wVideoPID);
    out += ':';
    appendDecimal(out, entry.wAudioPID);
    out += ':';
    appendDecimal(out, entry.wServiceID);
    out += '\n';
    return true;
}

void ZapWriter::appendSatellite(const TunProgDataTag& entry)
{
    if (entry.dwStandard == SYS_DVBS2)
        m_losses.note("wrote DVB-S2 entries as szap's DVB-S lines");
    // QPSK and FEC_AUTO are what ZapReader fills in for a satellite line, so any other value would
    // not come back.
    if (entry.byModulation != QPSK || entry.byFEC != FEC_AUTO)
        m_losses.note("dropped the modulation and FEC of satellite entries (szap has neither)");
    if (entry.dwFrequency % 1000 != 0)
        m_losses.note("rounded satellite frequencies to whole MHz");
    if (entry.dwSymbolrate % 1000 != 0)
        m_losses.note("rounded symbol rates to whole kilo-symbols");
    std::string& out = m_result.text;
    // Rounds to the nearest MHz, halves up: 11493750 kHz is written as 11494. The symbol rate
    // below is treated alike, 27500000 becoming 27500.
    appendDecimal(out, (static_cast<unsigned long>(entry.dwFrequency) + 500) / 1000);
    // The 0 is the satellite number, for which the record has no field.
    out += entry.bVerticalPos ? ":v:0:" : ":h:0:";
    appendDecimal(out, (static_cast<unsigned long>(entry.dwSymbolrate) + 500) / 1000);
}

void ZapWriter::appendCable(const TunProgDataTag& entry, std::string_view codeRate, std::string_view modulation)
{
    if (entry.dwStandard == SYS_DVBC_ANNEX_C)
        m_losses.note("wrote DVB-C annex C entries as czap's DVB-C lines");
    std::string& out = m_result.text;
    // Frequency and symbol rate go out unscaled, as czap takes Hz and symbols per second.
    appendDecimal(out, entry.dwFrequency);
    out += ":INVERSION_AUTO:";
    appendDecimal(out, entry.dwSymbolrate);
    out += ':';
    out += codeRate;
    out += ':';
    out += modulation;
}

void ZapWriter::appendTerrestrial(const TunProgDataTag& entry, std::string_view codeRate, std::string_view modulation)
{
    if (entry.dwStandard == SYS_DVBT2)
        m_losses.note("wrote DVB-T2 entries as tzap's DVB-T lines");
    if (entry.dwSymbolrate != 0)
        m_losses.note("dropped the symbol rate of terrestrial entries");
    std::string& out = m_result.text;
    appendDecimal(out, entry.dwFrequency);
    // The record lacks these tuning values, so fixed ones fill their places. Each is among those
    // ZapReader::readTerrestrial treats as neutral, so reading the line back notes no loss for
    // them; keep the two in agreement.
    out += ":INVERSION_AUTO:BANDWIDTH_8_MHZ:";
    out += codeRate;
    out += ":FEC_AUTO:";
    out += modulation;
    out += ":TRANSMISSION_MODE_AUTO:GUARD_INTERVAL_AUTO:HIERARCHY_AUTO";
}

void ZapWriter::appendAtsc(const TunProgDataTag& entry, std::string_view modulation)
{
    if (entry.dwSymbolrate != 0)
        m_losses.note("dropped the symbol rate of terrestrial entries");
    // An azap line has no FEC field, and FEC_AUTO is the value ZapReader sets when reading one.
    if (entry.byFEC != FEC_AUTO)
        m_losses.note("dropped the FEC of ATSC entries");
    std::string& out = m_result.text;
    appendDecimal(out, entry.dwFrequency);
    out += ':';
    out += modulation;
}
