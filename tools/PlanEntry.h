#pragma once
// What the reshaping subcommands plan with: an entry's channel number, the
// fields they sort or group it by, and its name; the names of the record's
// fields, a third of its size, so that the list the tool holds while
// planning costs less than the board library's own.

#include "record/TunProgDataTag.h"

struct PlanEntry {
    int nChannel = 0;
    DWORD dwFrequency = 0;
    DWORD dwStandard = 0;
    CString strName;  // empty when the list was read without the names
    WORD wNWID = 0;
    WORD wTSID = 0;
    WORD wServiceID = 0;
    bool bVerticalPos = false;

    static PlanEntry of(const TunProgDataTag& record)
    {
        return {record.nChannel, record.dwFrequency, record.dwStandard, record.strName, record.wNWID, record.wTSID,
            record.wServiceID, record.bVerticalPos != 0};
    }
};
