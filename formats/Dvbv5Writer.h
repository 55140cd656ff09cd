#pragma once
// Writes dvbv5 channel files as dvbv5-scan does: "[name]", then one
// tab-indented "KEY = VALUE" line per value, a blank line after each channel.
// docs/formats.md has the mapping and the defaults written.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <cstddef>
#include <span>
#include <string>

class Dvbv5Writer {
public:
    // Once.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries);

private:
    bool writeEntry(const TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
    std::string m_entry;  // the text of one entry while it is written
};
