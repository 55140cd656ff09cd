#include "formats/Dvbv5Writer.h"

#include "formats/Dvbv5Names.h"
#include "formats/EntryRules.h"
#include "formats/FieldMeaning.h"

#include <charconv>

namespace {

void line(std::string& out, std::string_view key, std::string_view value)
{
    out += '\t';
    out += key;
    out += " = ";
    out += value;
    out += '\n';
}

void line(std::string& out, std::string_view key, unsigned long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line(out, key, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace

ChannelWriteResult Dvbv5Writer::write(std::span<const TunProgDataTag> entries)
{
    m_result.text.reserve(entries.size() * 260);
    std::size_t position = 0;
    for (const TunProgDataTag& entry : entries) {
        m_losses.beginEntry();
        const std::size_t mark = m_result.text.size();
        if (!writeEntry(entry)) {
            m_result.text.resize(mark);
            m_result.errors.push_back(ChannelFileError{
                static_cast<std::size_t>(entry.nChannel < 0 ? 0 : entry.nChannel), std::move(m_error)});
            continue;
        }
        if (entry.nChannel != static_cast<long long>(++position))
            m_losses.note("dropped channel numbers (dvbv5 numbers channels in file order)");
    }
    m_result.losses = m_losses.take();
    return std::move(m_result);
}

bool Dvbv5Writer::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

bool Dvbv5Writer::writeEntry(const TunProgDataTag& entry)
{
    const std::string_view name = entry.strName.view();
    if (name.empty())
        return fail("the name is empty, which libdvbv5 cannot read back");
    if (name.find_first_of("\n\r") != std::string_view::npos)
        return fail("the name holds a line break, which a dvbv5 \"[name]\" line cannot");
    if (name.find(']') != std::string_view::npos)
        return fail("the name holds ']', which ends a dvbv5 \"[name]\" line");
    if (name.front() == ' ' || name.front() == '\t')
        return fail("the name starts with a blank, which libdvbv5 drops");

    const std::string_view system = dvbv5::deliverySystemName(entry.dwStandard);
    const std::string_view modulation = dvbv5::modulationName(entry.byModulation);
    const std::string_view codeRate = dvbv5::codeRateName(entry.byFEC);
    if (system.empty())
        return fail("dvbv5 has no name for delivery system " + describeStandard(entry.dwStandard));
    if (modulation.empty())
        return fail("dvbv5 has no name for modulation " + describeModulation(entry.byModulation));
    if (codeRate.empty())
        return fail("dvbv5 has no name for FEC " + describeCodeRate(entry.byFEC));

    noteDroppedFields(entry, ExtraPids::None, m_losses);
    if (entry.byProgType != serviceTypeForPids(entry.wVideoPID, entry.wAudioPID))
        m_losses.note("dropped a Prog-Type that dvbv5's PIDs do not imply");

    std::string& out = m_result.text;
    out += '[';
    out += name;
    out += "]\n";
    line(out, "SERVICE_ID", entry.wServiceID);
    line(out, "NETWORK_ID", entry.wNWID);
    line(out, "TRANSPORT_ID", entry.wTSID);
    if (entry.wVideoPID != 0)
        line(out, "VIDEO_PID", entry.wVideoPID);
    if (entry.wAudioPID != 0)
        line(out, "AUDIO_PID", entry.wAudioPID);
    const SystemFamily family = systemFamily(entry.dwStandard);
    if (family == SystemFamily::Satellite)
        line(out, "LNB", "UNIVERSAL");
    line(out, "FREQUENCY", entry.dwFrequency);
    line(out, "MODULATION", modulation);
    switch (family) {
    case SystemFamily::Satellite:
        line(out, "POLARIZATION", entry.bVerticalPos ? "VERTICAL" : "HORIZONTAL");
        line(out, "SYMBOL_RATE", entry.dwSymbolrate);
        line(out, "INNER_FEC", codeRate);
        // libdvbv5 needs both to write a DVB-S2 channel in VDR's format.
        if (entry.dwStandard == SYS_DVBS2) {
            line(out, "ROLLOFF", "35");
            line(out, "PILOT", "AUTO");
        }
        break;
    case SystemFamily::Cable:
        line(out, "SYMBOL_RATE", entry.dwSymbolrate);
        line(out, "INNER_FEC", codeRate);
        break;
    case SystemFamily::Terrestrial:
        line(out, "BANDWIDTH_HZ", 8'000'000ul);
        line(out, "CODE_RATE_HP", codeRate);
        if (entry.dwSymbolrate != 0)
            m_losses.note("dropped the symbol rate of terrestrial entries");
        break;
    default:
        if (entry.dwSymbolrate != 0)
            m_losses.note("dropped the symbol rate of terrestrial entries");
        break;
    }
    line(out, "INVERSION", "AUTO");
    line(out, "DELIVERY_SYSTEM", system);
    out += '\n';
    return true;
}
