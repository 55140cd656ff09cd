#pragma once
// Reads VDR's channels.conf: one channel a line in 13 ':' fields
// (name:frequency:parameters:source:symbol rate:VPID:APID:TPID:CAID:SID:NID:
// TID:RID), group lines starting with ':' (":@N" sets the next channel
// number), '#' comments and blank lines. docs/formats.md has the mapping.

#include "formats/ChannelFile.h"
#include "formats/FieldMeaning.h"
#include "formats/LossTally.h"

#include <string>
#include <string_view>
#include <vector>

class VdrParameters;

class VdrReader {
public:
    // The text has passed findTextProblem. Once.
    ChannelReadResult read(std::string_view text);

private:
    void readGroupLine(std::string_view line, std::size_t number);
    // Fills entry from the fields of one channel line; false with m_error set
    // when a field is malformed. The parts below check the fields in line
    // order, so the first bad field is the one reported.
    bool readChannel(const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    void readName(std::string_view name);
    bool readSource(std::string_view source, bool second, TunProgDataTag& entry, SystemFamily& family);
    bool readFrequency(std::string_view field, SystemFamily family, TunProgDataTag& entry);
    bool readParameters(const VdrParameters& parameters, SystemFamily family, TunProgDataTag& entry);
    bool readSymbolRate(std::string_view field, SystemFamily family, TunProgDataTag& entry);
    bool readVideoPid(std::string_view field, TunProgDataTag& entry, int& streamType);
    bool readAudioPids(std::string_view apids, TunProgDataTag& entry);
    bool readTeletextPids(std::string_view tpids, TunProgDataTag& entry);
    bool readCaIds(std::string_view field);
    bool readIds(const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    // Gives entry the name readChannel found.
    void giveName(TunProgDataTag& entry) const;
    bool fail(std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    std::string m_error;
    std::string_view m_name;  // the channel's name as the line has it, '|' for ':'

    long long m_next = 1;  // the next channel's number
};
