#pragma once
// Reads VDR's channels.conf: one channel a line in 13 ':' fields
// (name:frequency:parameters:source:symbol rate:VPID:APID:TPID:CAID:SID:NID:
// TID:RID), group lines starting with ':' (":@N" sets the next channel
// number), '#' comments and blank lines. docs/formats.md has the mapping.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"

#include <string>
#include <string_view>
#include <vector>

class VdrReader {
public:
    // The text has passed findTextProblem.
    ChannelReadResult read(std::string_view text);

private:
    void readGroupLine(std::string_view line, std::size_t number);
    // Fills entry from the fields of one channel line; false with m_error set
    // when a field is malformed.
    bool readChannel(std::vector<std::string_view>& fields, TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    std::string m_error;
    long long m_next = 1;  // the next channel's number
};
