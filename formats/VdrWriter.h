#pragma once
// Writes VDR's channels.conf: one line per entry, ":@N" before every entry
// whose number does not follow its predecessor's. docs/formats.md has the
// mapping and the defaults written where the record holds less.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <span>
#include <string>

class VdrWriter {
public:
    // next: the number that follows the entries written before these, as
    // if they had been (1 at the start of a file; ParallelWriter starts a
    // slice with the one after its predecessor's last channel).
    ChannelWriteResult write(std::span<const TunProgDataTag> entries, long long next = 1);

private:
    // Appends entry's line to m_result.text; false with m_error set when the
    // entry cannot be written.
    bool writeEntry(const TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
};

// The satellite position written where the record holds none.
inline constexpr const char* kVdrDefaultSatellite = "S19.2E";
