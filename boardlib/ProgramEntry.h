#pragma once
// One whole entry of the program list as a plain value: the channel, the
// name as a std::string and the packed numbers and flags. What a record
// holds, without string table handles, so entries compare with ==.

#include "boardlib/ProgramFields.h"

#include <string>

struct TunProgDataTag;

struct ProgramEntry {
    int channel = 0;
    std::string name;
    ProgramFields fields;

    // Copies every field; any nonzero flag becomes 1 (a BOOL is TRUE when it
    // is not 0). Throws std::bad_alloc when the name cannot be copied.
    static ProgramEntry fromRecord(const TunProgDataTag& record);
    // Fills every field of record, its name included. The name is assigned
    // first: when that throws std::bad_alloc, record is unchanged.
    void toRecord(TunProgDataTag& record) const;

    friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;
};
