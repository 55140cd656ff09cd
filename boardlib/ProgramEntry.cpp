#include "boardlib/ProgramEntry.h"

#include "record/TunProgDataTag.h"

#include <string_view>

ProgramEntry ProgramEntry::fromRecord(const TunProgDataTag& record)
{
    return ProgramEntry{record.nChannel, std::string(record.strName.view()), ProgramFields::fromRecord(record)};
}

void ProgramEntry::toRecord(TunProgDataTag& record) const
{
    // The only step that can fail comes first, so a failure leaves the record
    // as the caller passed it.
    record.strName = std::string_view(name);
    record.nChannel = channel;
    fields.toRecord(record);
}
