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
    // written: how many entries were written before these, as if they had
    // been (0 at the start of a file); the channel numbers count on from
    // there when the writer checks whether the format's numbering drops them.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries, std::size_t written = 0);

private:
    bool writeEntry(const TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
    std::string m_entry;  // the text of one entry while it is written
};
