#pragma once
// Writes zap files: an szap line for satellite entries, czap for cable, tzap
// for terrestrial, azap for ATSC. docs/formats.md has the mapping and the
// defaults written.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <span>
#include <string>

class ZapWriter {
public:
    ChannelWriteResult write(std::span<const TunProgDataTag> entries);

private:
    bool writeEntry(const TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
};
