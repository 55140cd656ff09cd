// The board library through its DVB_ calls: load and save of large lists, and
// one Get/Set/Del round trip on a large loaded list.

#include "board/DvbBoard.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A temporary store for one benchmark run, with the board open and loaded
// and `entries` entries set. Closes the board and removes the folder after.
class BenchStore {
public:
    explicit BenchStore(int entries)
    {
        std::string pattern = "/tmp/boardlib-bench.XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        ::setenv("DBDVBX_STORE", (m_folder + "/programs.tsv").c_str(), 1);
        m_ok = DVB_OpenBoard(nullptr) == DVB_OK && DVB_LoadDBProgData() == DVB_OK;
        for (int channel = 1; m_ok && channel <= entries; ++channel) {
            TunProgDataTag record = sampleRecord(channel);
            m_ok = DVB_SetDBProgData(kTunProgDataSize, record) == DVB_OK;
        }
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    ~BenchStore()
    {
        DVB_CloseBoard(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool ok() const { return m_ok; }

    static TunProgDataTag sampleRecord(int channel)
    {
        TunProgDataTag record;
        record.nChannel = channel;
        record.strName = "Programme " + std::to_string(channel) + "\tHD";
        record.dwFrequency = 10'700'000u + static_cast<DWORD>(channel);
        record.dwSymbolrate = 27'500;
        record.wServiceID = static_cast<WORD>(channel);
        record.wVideoPID = 0x1FFF;
        record.wAudioPID = 0x1FFE;
        record.b22kHz = channel % 2;
        return record;
    }

private:
    std::string m_folder = "/nonexistent";
    bool m_ok = false;
};

void BM_Load(benchmark::State& state)
{
    BenchStore store(static_cast<int>(state.range(0)));
    if (!store.ok() || DVB_SaveDBProgData() != DVB_OK) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (DVB_LoadDBProgData() != DVB_OK)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    BenchStore store(static_cast<int>(state.range(0)));
    if (!store.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (DVB_SaveDBProgData() != DVB_OK)
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Save)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Get an entry, delete it and set it back, in the middle of a large list.
void BM_GetDelSetRoundTrip(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    BenchStore store(entries);
    if (!store.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    int channel = 1;
    TunProgDataTag record;
    for (auto _ : state) {
        int size = kTunProgDataSize;
        const bool ok = DVB_GetDBProgData(channel, size, &record) == DVB_OK
            && DVB_DelDBProgData(channel) == DVB_OK && DVB_SetDBProgData(kTunProgDataSize, record) == DVB_OK;
        if (!ok)
            state.SkipWithError("round trip failed");
        channel = channel % entries + 1;
    }
}
BENCHMARK(BM_GetDelSetRoundTrip)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
