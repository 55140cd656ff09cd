#pragma once
// A scripted board library for tests: link `fakeboard` in place of dbdvbx and
// the DVB_ calls go to FakeBoard::instance(), which logs every call and
// returns what the test queued.
//
// Every call returns DVB_OK unless a result was queued for its kind with
// failNext; queued results are used in order, one per call. The fake keeps no
// board state: any call is accepted in any order. On success
// DVB_GetDBProgCount writes the values of setCount through its non-null
// pointers and DVB_GetDBProgData copies the record of setRecord (name
// included) into *record; on failure both leave their out-values untouched.
// DVB_GetDBProgData with a null record returns DVB_ERR_BAD_ARGUMENT when no
// result is queued. Not thread-safe, like the calls it stands in for.

#include "board/DvbBoard.h"

#include <deque>
#include <map>
#include <vector>

enum class BoardCall {
    OpenBoard,
    CloseBoard,
    LoadDBProgData,
    SaveDBProgData,
    GetDBProgCount,
    GetDBProgData,
    SetDBProgData,
    DelDBProgData,
};

// One call as the fake saw it. Fields a call does not have stay at their
// defaults: window for Open/Close; channel for Get, Del and Set (the record's
// nChannel); size for Get and Set; record for Set (as passed) and Get (as the
// caller got it back, untouched on failure; default when record was null).
struct LoggedCall {
    BoardCall call = BoardCall::OpenBoard;
    int channel = 0;
    int size = 0;
    HWND window = nullptr;
    TunProgDataTag record;
};

class FakeBoard {
public:
    static FakeBoard& instance();

    // Clears queued results, the log, the count and the record.
    void reset();
    // The next call of that kind returns code; several calls queue several.
    void failNext(BoardCall call, DVBErrReturn code);
    // Out-values of GetDBProgCount on success (0, 0 after reset).
    void setCount(int count, int highest);
    // What GetDBProgData fills in on success (an empty record after reset).
    void setRecord(const TunProgDataTag& record);

    const std::vector<LoggedCall>& calls() const { return m_calls; }
    std::vector<BoardCall> callKinds() const;
    int count(BoardCall call) const;

    // For the DVB_ functions: logs the call and takes its queued result.
    DVBErrReturn logCall(LoggedCall call);
    LoggedCall& lastCall() { return m_calls.back(); }
    int scriptedCount() const { return m_count; }
    int scriptedHighest() const { return m_highest; }
    const TunProgDataTag& scriptedRecord() const { return m_record; }

private:
    FakeBoard();

    std::map<BoardCall, std::deque<DVBErrReturn>> m_results;
    std::vector<LoggedCall> m_calls;
    int m_count = 0;
    int m_highest = 0;
    TunProgDataTag m_record;
};
