#pragma once
// Reads VDR's channels.conf: one channel a line in 13 ':' fields
// (name:frequency:parameters:source:symbol rate:VPID:APID:TPID:CAID:SID:NID:
// TID:RID), group lines starting with ':' (":@N" sets the next channel
// number), '#' comments and blank lines. docs/formats.md has the mapping.

#include "formats/ChannelFile.h"
#include "formats/EntryNames.h"
#include "formats/LossTally.h"

#include <string>
#include <string_view>
#include <vector>

class VdrReader {
public:
    // next: the number a channel gets when no ":@N" says otherwise (a text
    // read from its middle goes on from the number before it).
    explicit VdrReader(long long next = 1, EntryNames::Keep names = EntryNames::Keep::InEntries)
        : m_names(names),
          m_next(next)
    {}
    // The text has passed findTextProblem. Once.
    ChannelReadResult read(std::string_view text);
    // After read: the number a channel after the text would get (above
    // INT_MAX once a channel got INT_MAX).
    long long nextNumber() const { return m_next; }
    // After read: the names, when they were kept apart.
    EntryNames takeNames() { return std::move(m_names); }

private:
    void readGroupLine(std::string_view line, std::size_t number);
    // Fills entry from the fields of one channel line; false with m_error set
    // when a field is malformed.
    bool readChannel(std::vector<std::string_view>& fields, TunProgDataTag& entry);
    // Gives entry the name readChannel found.
    void giveName(TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    EntryNames m_names;
    std::string m_error;
    std::string_view m_name;  // the channel's name as the line has it, '|' for ':'

    long long m_next = 1;  // the next channel's number
};
