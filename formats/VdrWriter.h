#pragma once
// Writes VDR's channels.conf: one line per entry, ":@N" before every entry
// whose number does not follow its predecessor's. docs/formats.md has the
// mapping and the defaults written where the record holds less.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <span>
#include <string>
#include <string_view>

class VdrParameters;

class VdrWriter {
public:
    // Once.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries);

private:
    // Appends entry's line to m_result.text; false with m_error set when the
    // entry cannot be written.
    bool writeEntry(const TunProgDataTag& entry);
    // false with m_error set when VDR cannot hold name.
    bool checkName(std::string_view name);
    // The entry's transponder parameters and source; false with m_error set
    // when VDR has no numbers for them.
    bool tuning(const TunProgDataTag& entry, VdrParameters& parameters, const char*& source);
    void appendName(std::string_view name);
    // The VPID field with the stream type Prog-Type implies.
    void appendVideoPid(const TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelWriteResult m_result;
    LossTally m_losses;
    std::string m_error;
};

// The satellite position written where the record holds none.
inline constexpr const char* kVdrDefaultSatellite = "S19.2E";
