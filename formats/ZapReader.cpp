/*
 * Reads zap lines into channel records. For each line read splits the fields, lets zapLineKind
 * choose the layout, and has readLine set the frequency before it passes the fields to the part
 * for that layout; all of these end in readPids. The parts index the fields without checking
 * bounds, relying on the counts zapLineKind has accepted. A false result leaves its reason in
 * m_error, which read files under the line number before going on. Values that the record cannot
 * hold are noted in m_losses instead of failing the line.
 */
#include "formats/ZapReader.h"

#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"

#include <climits>

namespace {

std::optional<DWORD> number(std::string_view text, DWORD maximum)
{
    return fieldNumber(text, maximum);
}

}  // namespace

ChannelReadResult ZapReader::read(std::string_view text)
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
        splitFields(line, ':', fields);
        m_losses.beginEntry();
        // A fresh record for each line, so fields set before a failure do not leak into the next
        // channel.
        TunProgDataTag entry;
        const ZapKind kind = zapLineKind(fields);
        if (kind == ZapKind::None) {
            fail(std::to_string(fields.size())
                + " fields, none of the szap (8), czap (9), tzap (13) or azap (6) layouts");
        } else if (m_result.entries.size() >= static_cast<std::size_t>(INT_MAX)) {
            fail("more than 2147483647 channels");
        } else if (readLine(kind, fields, entry)) {
            // Numbers count accepted channels, not lines: if the second of three lines is bad, the
            // third becomes channel 2.
            entry.nChannel = static_cast<int>(m_result.entries.size() + 1);
            completeImportedEntry(entry);
            entry.strName = fields[0];
            m_result.entries.push_back(std::move(entry));
            // Kept in step with entries: lines[i] is the source line of entries[i].
            m_result.lines.push_back(lineNumber);
            continue;
        }
        m_result.errors.push_back(ChannelFileError{lineNumber, std::move(m_error)});
    }
    m_result.losses = m_losses.take();
    return std::move(m_result);
}

bool ZapReader::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

// Needs fields[first] and fields[first + 1] to exist. A cable line passes 6, so the PIDs are
// fields 6 and 7, and the SID is field 8 if the line has nine.
bool ZapReader::readPids(const std::vector<std::string_view>& fields, std::size_t first, TunProgDataTag& entry)
{
    const auto video = number(fields[first], 0xFFFF);
    const auto audio = number(fields[first + 1], 0xFFFF);
    if (!video)
        return fail("VPID '" + std::string(fields[first]) + "' is not a PID from 0 to 65535");
    if (!audio)
        return fail("APID '" + std::string(fields[first + 1]) + "' is not a PID from 0 to 65535");
    entry.wVideoPID = static_cast<WORD>(*video);
    entry.wAudioPID = static_cast<WORD>(*audio);
    // Zap lines carry no service type, so it is derived from the PIDs, which must be set first.
    entry.byProgType = serviceTypeForPids(entry.wVideoPID, entry.wAudioPID);
    // Without a SID the record keeps the value it was created with.
    if (first + 2 < fields.size()) {
        const auto sid = number(fields[first + 2], 0xFFFF);
        if (!sid)
            return fail("SID '" + std::string(fields[first + 2]) + "' is not a number from 0 to 65535");
        entry.wServiceID = static_cast<WORD>(*sid);
    }
    return true;
}

bool ZapReader::readLine(ZapKind kind, const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    // Only szap's own layout counts in MHz and kilo-symbols; libdvbv5's satellite line already has
    // kHz and symbols.
    const bool kiloUnits = kind == ZapKind::Satellite;
    // The lower maximum keeps the multiplication below within 32 bits: 4294967 is the largest
    // value taken, and 10719 MHz becomes 10719000 kHz.
    const auto frequency = number(fields[1], kiloUnits ? UINT_MAX / 1000 : UINT_MAX);
    if (!frequency)
        return fail("frequency '" + std::string(fields[1]) + "' is not a whole number that fits");
    entry.dwFrequency = kiloUnits ? *frequency * 1000 : *frequency;
    switch (kind) {
    case ZapKind::Satellite:
    case ZapKind::SatelliteDvbv5:
        return readSatellite(kind, fields, entry);
    case ZapKind::Cable:
        return readCable(fields, entry);
    case ZapKind::Terrestrial:
        return readTerrestrial(fields, entry);
    case ZapKind::Atsc:
        entry.dwStandard = SYS_ATSC;
        // An azap line has no FEC field, so the record gets the automatic value, which ZapWriter
        // also treats as nothing lost.
        entry.byFEC = FEC_AUTO;
        return readModulation(fields[2], entry) && readPids(fields, 3, entry);
    case ZapKind::None:
        break;
    }
    return fail("not a zap line");
}

bool ZapReader::readSatellite(ZapKind kind, const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    entry.dwStandard = SYS_DVBS;
    // Neither satellite layout names a modulation, FEC or DVB-S2, so these defaults stand for all
    // of them.
    entry.byModulation = QPSK;
    entry.byFEC = FEC_AUTO;
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'V' into 'v'. This works
    // because zapLineKind has let through just the letters h, v, l and r in either case.
    const char polarisation = static_cast<char>(fields[2][0] | 0x20);
    entry.bVerticalPos = polarisation == 'v' || polarisation == 'r' ? 1 : 0;
    if (polarisation == 'l' || polarisation == 'r')
        m_losses.note("took circular polarisation as linear (L horizontal, R vertical)");
    const bool kiloUnits = kind == ZapKind::Satellite;
    // The szap layout has a satellite number in field 3, which pushes the symbol rate to field 4;
    // the PIDs follow the rate in both layouts.
    std::size_t rateField = 3;
    if (kiloUnits) {
        const auto satellite = number(fields[3], 255);
        if (!satellite)
            return fail("satellite number '" + std::string(fields[3]) + "' is not a number from 0 to 255");
        // Zero passes silently, and it is also what ZapWriter puts in this field.
        if (*satellite != 0)
            m_losses.note("dropped the satellite numbers (DiSEqC)");
        rateField = 4;
    }
    const auto rate = number(fields[rateField], kiloUnits ? UINT_MAX / 1000 : UINT_MAX);
    if (!rate)
        return fail("symbol rate '" + std::string(fields[rateField]) + "' is not a whole number that fits");
    entry.dwSymbolrate = kiloUnits ? *rate * 1000 : *rate;
    return readPids(fields, rateField + 1, entry);
}

bool ZapReader::readCable(const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    entry.dwStandard = SYS_DVBC_ANNEX_A;
    // Reading field 3 ahead of field 2 does not change which error is reported, as zapLineKind has
    // already seen the "INVERSION_" prefix that readTuning asks for.
    const auto rate = number(fields[3], UINT_MAX);
    if (!rate)
        return fail("symbol rate '" + std::string(fields[3]) + "' is not a whole number that fits");
    entry.dwSymbolrate = *rate;
    return readTuning(fields[2], "INVERSION_", "INVERSION_AUTO", "INVERSION_AUTO", "dropped the inversion")
        && readCodeRate(fields[4], entry.byFEC) && readModulation(fields[5], entry) && readPids(fields, 6, entry);
}

bool ZapReader::readTerrestrial(const std::vector<std::string_view>& fields, TunProgDataTag& entry)
{
    entry.dwStandard = SYS_DVBT;
    // Takes the parsed low-priority rate, which has no place in the record; the parse is there to
    // reject unknown names.
    BYTE lowPriority = 0;
    // The && chain stops at the first failure, so m_error describes the leftmost bad field. Field
    // 5 is examined twice: readCodeRate checks that it is a known rate, then readTuning notes a
    // loss unless it is FEC_NONE or FEC_AUTO. FEC_1_2 there is accepted with a note, FEC_X fails
    // the line.
    return readTuning(fields[2], "INVERSION_", "INVERSION_AUTO", "INVERSION_AUTO", "dropped the inversion")
        && readTuning(
            fields[3], "BANDWIDTH_", "BANDWIDTH_8_MHZ", "BANDWIDTH_AUTO", "dropped a bandwidth other than 8 MHz")
        && readCodeRate(fields[4], entry.byFEC) && readCodeRate(fields[5], lowPriority)
        && readTuning(fields[5], "FEC_", "FEC_NONE", "FEC_AUTO", "dropped the low-priority code rate")
        && readModulation(fields[6], entry)
        && readTuning(fields[7], "TRANSMISSION_MODE_", "TRANSMISSION_MODE_AUTO", "TRANSMISSION_MODE_AUTO",
            "dropped the transmission mode")
        && readTuning(
            fields[8], "GUARD_INTERVAL_", "GUARD_INTERVAL_AUTO", "GUARD_INTERVAL_AUTO", "dropped the guard interval")
        && readTuning(fields[9], "HIERARCHY_", "HIERARCHY_NONE", "HIERARCHY_AUTO", "dropped the hierarchy")
        && readPids(fields, 10, entry);
}

bool ZapReader::readCodeRate(std::string_view name, BYTE& out)
{
    const auto rate = zap::codeRateFromName(name);
    if (!rate)
        return fail("'" + std::string(name) + "' is not a code rate (FEC_NONE, FEC_1_2 ... FEC_AUTO)");
    out = *rate;
    return true;
}

bool ZapReader::readModulation(std::string_view name, TunProgDataTag& entry)
{
    const auto value = zap::modulationFromName(name);
    if (!value)
        return fail("'" + std::string(name) + "' is not a modulation (QPSK, QAM_16 ... QAM_AUTO, 8VSB)");
    entry.byModulation = *value;
    return true;
}

bool ZapReader::readTuning(std::string_view field, std::string_view prefix, std::string_view neutral,
    std::string_view alsoNeutral, const char* loss)
{
    if (!field.starts_with(prefix))
        return fail("'" + std::string(field) + "' is not a " + std::string(prefix) + "... value");
    // Only the prefix can fail a field. "BANDWIDTH_7_MHZ" is accepted and noted, "7_MHZ" is an
    // error.
    if (field != neutral && field != alsoNeutral)
        m_losses.note(loss);
    return true;
}
