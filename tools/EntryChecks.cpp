/*
 * Turns a list of entries into findings, each tied to an entry's index and worded with its channel
 * number. checkEntries goes through the list once, remembering the first index seen for each
 * identity triple, and passes every entry to the PID, band and code checks, which append through a
 * shared EntryWarnings helper. checkNames is a separate pass with a result of its own. Neither
 * changes the entries, and a list with nothing to report gives an empty vector.
 */
#include "tools/EntryChecks.h"

#include "formats/FieldMeaning.h"
#include "formats/TextLines.h"

#include <array>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

constexpr WORD kLargestPid = 8191;

struct Pid {
    std::string_view label;
    WORD value;
};

std::array<Pid, 6> pidsOf(const TunProgDataTag& e)
{
    return {{{"Video-PID", e.wVideoPID}, {"Audio-PID", e.wAudioPID}, {"PMT-PID", e.wPMTPID}, {"Txt-PID", e.wTxtPID},
        {"Subtitling-PID", e.wSubtitlingPID}, {"Data-PID", e.wDataPID}}};
}

// Service-ID sits in the lowest 16 bits, TS-ID from bit 16 and NW-ID from bit 32, so different
// triples give different keys: (1, 2, 3) becomes 0x100020003.
std::uint64_t tripleKey(const TunProgDataTag& e)
{
    return (std::uint64_t{e.wNWID} << 32) | (std::uint64_t{e.wTSID} << 16) | e.wServiceID;
}

// Adds "channel N: message" warnings for one entry.
class EntryWarnings {
public:
    EntryWarnings(std::vector<EntryWarning>& warnings, std::size_t index, int channel)
        : m_warnings(warnings),
          m_index(index),
          m_channel("channel " + std::to_string(channel) + ": ")
    {}
    void add(const std::string& message) const { m_warnings.push_back({m_index, m_channel + message}); }

private:
    // The caller's vector, held by reference: it must outlive this object.
    std::vector<EntryWarning>& m_warnings;
    std::size_t m_index;
    std::string m_channel;
};

void checkPids(const TunProgDataTag& e, const EntryWarnings& warn)
{
    const auto pids = pidsOf(e);
    for (const Pid& pid : pids) {
        if (pid.value > kLargestPid)
            warn.add(std::string(pid.label) + " " + std::to_string(pid.value) + " is above 8191, the largest PID");
    }
    // Each pair is compared once. A PID of 0 is passed over, so several roles left at 0 raise
    // nothing. One PID in three roles gives three warnings, one for each pair.
    for (std::size_t a = 0; a < pids.size(); ++a) {
        for (std::size_t b = a + 1; b < pids.size(); ++b) {
            if (pids[a].value != 0 && pids[a].value == pids[b].value) {
                warn.add("PID " + std::to_string(pids[a].value) + " is both " + std::string(pids[a].label) + " and "
                    + std::string(pids[b].label));
            }
        }
    }
}

void checkBand(const TunProgDataTag& e, const EntryWarnings& warn)
{
    if (!isSatellite(e.dwStandard))
        return;
    // The limit itself already counts as high band. The comparison is in kilohertz, which holds
    // only because other systems have returned above.
    const bool highBand = e.dwFrequency >= kHighBandStartKHz;
    if (highBand && e.b22kHz == 0)
        warn.add("22 kHz is off at " + std::to_string(e.dwFrequency) + " kHz, in the high band (11700 MHz and up)");
    else if (!highBand && e.b22kHz != 0)
        warn.add("22 kHz is on at " + std::to_string(e.dwFrequency) + " kHz, below the high band (11700 MHz)");
}

void checkCodes(const TunProgDataTag& e, const EntryWarnings& warn)
{
    if (!isKnownStandard(e.dwStandard))
        warn.add("Standard " + std::to_string(e.dwStandard) + " is no known delivery system");
    if (!isKnownModulation(e.byModulation))
        warn.add("Modulation " + std::to_string(e.byModulation) + " is no known modulation");
    if (!isKnownCodeRate(e.byFEC))
        warn.add("FEC outer/inner " + std::to_string(e.byFEC) + " is no known code rate");
    if (!isKnownServiceType(e.byProgType))
        warn.add("Prog-Type " + std::to_string(e.byProgType) + " is no known service type");
}

}  // namespace

std::vector<EntryWarning> checkEntries(std::span<const TunProgDataTag> entries)
{
    std::vector<EntryWarning> warnings;
    std::unordered_map<std::uint64_t, std::size_t> firstWithTriple;
    firstWithTriple.reserve(entries.size());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TunProgDataTag& e = entries[i];
        const EntryWarnings warn(warnings, i, e.nChannel);
        if (e.wNWID != 0 || e.wTSID != 0) {
            // try_emplace leaves an existing index alone, so later repeats all name the first
            // holder: with the same triple at indices 0, 4 and 9, both 4 and 9 refer to the
            // channel of entry 0.
            auto [first, inserted] = firstWithTriple.try_emplace(tripleKey(e), i);
            if (!inserted) {
                warn.add("the same (NW-ID, TS-ID, Service-ID) (" + std::to_string(e.wNWID) + ", "
                    + std::to_string(e.wTSID) + ", " + std::to_string(e.wServiceID) + ") as channel "
                    + std::to_string(entries[first->second].nChannel));
            }
        }
        checkPids(e, warn);
        checkBand(e, warn);
        checkCodes(e, warn);
    }
    return warnings;
}

std::vector<EntryWarning> checkNames(std::span<const TunProgDataTag> entries)
{
    std::vector<EntryWarning> errors;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (std::optional<std::string> problem = findNameProblem(entries[i].strName.view()))
            errors.push_back({i, "channel " + std::to_string(entries[i].nChannel) + ": " + *problem});
    }
    return errors;
}
