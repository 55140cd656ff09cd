/*
 * Defines the board's C functions on top of one scripted object, so the editor runs without the
 * real library. Each function describes its call in a LoggedCall and passes it to logCall, which
 * picks the result and keeps the entry for the test to inspect. The two query functions then copy
 * scripted data out, but only on success. All state sits in the single instance, so a test that
 * skips reset() inherits the results and calls of the one before.
 */
#include "tests/support/FakeBoard.h"

#include <algorithm>
#include <utility>

FakeBoard::FakeBoard()
{
    // The fake holds strings until process exit. Making one here completes
    // the string table before the fake, so the table is destroyed after it.
    const CString warmUp("string table");
    (void)warmUp;
}

FakeBoard& FakeBoard::instance()
{
    static FakeBoard fake;
    return fake;
}

void FakeBoard::reset()
{
    m_results.clear();
    m_calls.clear();
    m_count = 0;
    m_highest = 0;
    m_record = TunProgDataTag{};
}

// Results queue up per kind of call, one for each later call. Queuing DVB_OK and then an error
// lets the first call succeed and the second fail.
void FakeBoard::failNext(BoardCall call, DVBErrReturn code)
{
    m_results[call].push_back(code);
}

void FakeBoard::setCount(int count, int highest)
{
    m_count = count;
    m_highest = highest;
}

void FakeBoard::setRecord(const TunProgDataTag& record)
{
    m_record = record;
}

std::vector<BoardCall> FakeBoard::callKinds() const
{
    std::vector<BoardCall> kinds;
    kinds.reserve(m_calls.size());
    for (const LoggedCall& call : m_calls)
        kinds.push_back(call.call);
    return kinds;
}

int FakeBoard::count(BoardCall call) const
{
    return static_cast<int>(std::count_if(
        m_calls.begin(), m_calls.end(), [call](const LoggedCall& logged) { return logged.call == call; }));
}

// Uses up the oldest queued result for this kind of call; with none left the call succeeds. Failed
// calls are logged as well.
DVBErrReturn FakeBoard::logCall(LoggedCall call)
{
    DVBErrReturn result = DVB_OK;
    if (auto it = m_results.find(call.call); it != m_results.end() && !it->second.empty()) {
        result = it->second.front();
        it->second.pop_front();
    }
    m_calls.push_back(std::move(call));
    return result;
}

extern "C" {

DVBErrReturn DVB_OpenBoard(HWND window)
{
    LoggedCall call;
    call.call = BoardCall::OpenBoard;
    call.window = window;
    return FakeBoard::instance().logCall(std::move(call));
}

DVBErrReturn DVB_CloseBoard(HWND window)
{
    LoggedCall call;
    call.call = BoardCall::CloseBoard;
    call.window = window;
    return FakeBoard::instance().logCall(std::move(call));
}

DVBErrReturn DVB_LoadDBProgData()
{
    LoggedCall call;
    call.call = BoardCall::LoadDBProgData;
    return FakeBoard::instance().logCall(std::move(call));
}

DVBErrReturn DVB_SaveDBProgData()
{
    LoggedCall call;
    call.call = BoardCall::SaveDBProgData;
    return FakeBoard::instance().logCall(std::move(call));
}

// A failure leaves both outputs untouched, and either pointer may be null.
DVBErrReturn DVB_GetDBProgCount(int* count, int* highest)
{
    FakeBoard& fake = FakeBoard::instance();
    LoggedCall call;
    call.call = BoardCall::GetDBProgCount;
    const DVBErrReturn result = fake.logCall(std::move(call));
    if (result == DVB_OK) {
        if (count)
            *count = fake.scriptedCount();
        if (highest)
            *highest = fake.scriptedHighest();
    }
    return result;
}

DVBErrReturn DVB_GetDBProgData(int channel, int& size, TunProgDataTag* record)
{
    FakeBoard& fake = FakeBoard::instance();
    LoggedCall call;
    call.call = BoardCall::GetDBProgData;
    call.channel = channel;
    call.size = size;
    DVBErrReturn result = fake.logCall(std::move(call));
    // A null record is refused only after logging, so the call still counts and uses up a queued
    // result. A scripted failure keeps its own code.
    if (result == DVB_OK && !record)
        result = DVB_ERR_BAD_ARGUMENT;
    if (result == DVB_OK)
        *record = fake.scriptedRecord();
    // Logs what the caller's record holds afterwards: the scripted data on success, its old
    // content on failure.
    if (record)
        fake.lastCall().record = *record;
    return result;
}

// Keeps a copy in the log but leaves the scripted record alone, so a later fetch returns the
// stored data only after setRecord().
DVBErrReturn DVB_SetDBProgData(int size, TunProgDataTag& record)
{
    LoggedCall call;
    call.call = BoardCall::SetDBProgData;
    call.channel = record.nChannel;
    call.size = size;
    call.record = record;
    return FakeBoard::instance().logCall(std::move(call));
}

DVBErrReturn DVB_DelDBProgData(int channel)
{
    LoggedCall call;
    call.call = BoardCall::DelDBProgData;
    call.channel = channel;
    return FakeBoard::instance().logCall(std::move(call));
}

}  // extern "C"
