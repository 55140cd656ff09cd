#pragma once
// Writes zap files: an szap line for satellite entries, czap for cable, tzap
// for terrestrial, azap for ATSC. docs/formats.md has the mapping and the
// defaults written.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class ZapWriter {
public:
    // Once.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries);

private:
    // Appends entry's line to m_result.text; false with m_error set when the
    // entry cannot be written.
    bool writeEntry(const TunProgDataTag& entry);
    bool checkName(std::string_view name);
    // The tuning fields between the name and the PIDs, for each layout.
    void appendSatellite(const TunProgDataTag& entry);
    void appendCable(const TunProgDataTag& entry, std::string_view codeRate, std::string_view modulation);
    void appendTerrestrial(const TunProgDataTag& entry, std::string_view codeRate, std::string_view modulation);
    void appendAtsc(const TunProgDataTag& entry, std::string_view modulation);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
};
