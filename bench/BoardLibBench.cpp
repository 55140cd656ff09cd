// The board library through its DVB_ calls, on lists of 1k to 1M realistic
// entries: load, save and reload of the store; random and sequential Get;
// random Get on a list with gaps; Del+Set; Set of a whole list in random
// order; the calls for whole lists (Replace, Set, Get with names) and what
// follows them (the records' release, Close Board with the list loaded).
// Each benchmark reports the process's peak resident set size during its
// setup and run (peak_rss_MiB; reset per benchmark where
// /proc/self/clear_refs allows it) and, where a store is involved, the
// store's size (store_MiB). Backups are off (DBDVBX_BACKUPS=0): the engine
// is measured, not the hard link and rotation of each save.

#include "bench/BenchFolder.h"
#include "bench/BenchRecords.h"
#include "board/DvbBoard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

// Starts a fresh peak for the resident set size, where the kernel allows it.
void resetPeakRss()
{
    ::malloc_trim(0);  // what earlier benchmarks freed should not count here
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakRssMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A temporary store for one benchmark run, with the board open and loaded
// and `entries` entries set (channels 1 to entries). Closes the board and
// removes the folder after.
class BenchStore {
public:
    // stride: the entries take channels stride, 2 * stride, ... (1: no gaps).
    explicit BenchStore(benchmark::State& state, int stride = 1)
        : m_state(state),
          m_entries(static_cast<int>(state.range(0)))
    {
        resetPeakRss();
        ::setenv("DBDVBX_BACKUPS", "0", 1);
        m_ok = m_folder.ok() && DVB_OpenBoard(nullptr) == DVB_OK && DVB_LoadDBProgData() == DVB_OK;
        for (int channel = 1; m_ok && channel <= m_entries; ++channel) {
            TunProgDataTag record = BenchRecords::record(channel);
            record.nChannel = channel * stride;
            m_ok = DVB_SetDBProgData(kTunProgDataSize, record) == DVB_OK;
        }
        if (!m_ok)
            state.SkipWithError("setup failed");
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    ~BenchStore()
    {
        m_state.counters["peak_rss_MiB"] = peakRssMiB();
        std::error_code ignored;
        if (const auto size = std::filesystem::file_size(storePath(), ignored); !ignored)
            m_state.counters["store_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
        m_state.SetItemsProcessed(m_state.iterations() * m_itemsPerIteration);
        DVB_CloseBoard(nullptr);
    }  // m_folder goes after the board is closed

    bool ok() const { return m_ok; }
    int entries() const { return m_entries; }
    std::string storePath() const { return m_folder.storePath(); }
    // Items per iteration for the items/s figure: entries for whole-list
    // benchmarks, 1 for single calls.
    void countEntriesPerIteration() { m_itemsPerIteration = m_entries; }

private:
    benchmark::State& m_state;
    int m_entries;
    std::int64_t m_itemsPerIteration = 1;
    BenchFolder m_folder{"boardlib-bench"};
    bool m_ok = false;
};

// Channels 1 to entries in a fixed random order (a full-period LCG walk).
std::vector<int> randomChannels(int entries, std::size_t count)
{
    std::vector<int> channels;
    channels.reserve(count);
    std::uint64_t x = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        channels.push_back(static_cast<int>((x >> 33) % static_cast<std::uint64_t>(entries)) + 1);
    }
    return channels;
}

void fail(benchmark::State& state, DVBErrReturn code, const char* what)
{
    if (code != DVB_OK)
        state.SkipWithError(what);
}

// Open Board and Load Prog's on a saved store; the Close Board before each
// is not timed.
void BM_Load(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok() || DVB_SaveDBProgData() != DVB_OK)
        return state.SkipWithError("setup failed");
    for (auto _ : state) {
        state.PauseTiming();
        DVB_CloseBoard(nullptr);
        state.ResumeTiming();
        fail(state, DVB_OpenBoard(nullptr), "open failed");
        fail(state, DVB_LoadDBProgData(), "load failed");
    }
}

// Load Prog's with a list loaded already: the old list stays until the new
// one is read.
void BM_Reload(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok() || DVB_SaveDBProgData() != DVB_OK)
        return state.SkipWithError("setup failed");
    for (auto _ : state)
        fail(state, DVB_LoadDBProgData(), "load failed");
}

// Save Prog's: format, write, flush and rename.
void BM_Save(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    for (auto _ : state)
        fail(state, DVB_SaveDBProgData(), "save failed");
}

void BM_GetRandom(benchmark::State& state)
{
    BenchStore store(state);
    if (!store.ok())
        return;
    const std::vector<int> channels = randomChannels(store.entries(), 1 << 20);
    std::size_t i = 0;
    TunProgDataTag record;
    for (auto _ : state) {
        int size = kTunProgDataSize;
        fail(state, DVB_GetDBProgData(channels[i++ & (channels.size() - 1)], size, &record), "get failed");
    }
}

// The same with a gap after every channel (channels 3, 6, 9, ...): the
// entry's place in its block is searched for, not read off its channel.
void BM_GetRandomSparse(benchmark::State& state)
{
    constexpr int kStride = 3;
    BenchStore store(state, kStride);
    if (!store.ok())
        return;
    std::vector<int> channels = randomChannels(store.entries(), 1 << 20);
    for (int& channel : channels)
        channel *= kStride;
    std::size_t i = 0;
    TunProgDataTag record;
    for (auto _ : state) {
        int size = kTunProgDataSize;
        fail(state, DVB_GetDBProgData(channels[i++ & (channels.size() - 1)], size, &record), "get failed");
    }
}

void BM_GetSequential(benchmark::State& state)
{
    BenchStore store(state);
    if (!store.ok())
        return;
    int channel = 1;
    TunProgDataTag record;
    for (auto _ : state) {
        int size = kTunProgDataSize;
        fail(state, DVB_GetDBProgData(channel, size, &record), "get failed");
        channel = channel % store.entries() + 1;
    }
}

// Del of a random channel and Set of the same entry again, as the dialog's
// Save does; the records are fetched before timing.
void BM_DelSet(benchmark::State& state)
{
    BenchStore store(state);
    if (!store.ok())
        return;
    const std::vector<int> channels = randomChannels(store.entries(), 4096);
    std::vector<TunProgDataTag> records(channels.size());
    for (std::size_t k = 0; k < channels.size(); ++k) {
        int size = kTunProgDataSize;
        fail(state, DVB_GetDBProgData(channels[k], size, &records[k]), "get failed");
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (channels.size() - 1);
        fail(state, DVB_DelDBProgData(channels[k]), "del failed");
        fail(state, DVB_SetDBProgData(kTunProgDataSize, records[k]), "set failed");
    }
}

// Set of every entry, in a random order, into an emptied list: blocks split
// all along, and the directory moves with them.
void BM_SetRandomOrder(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    std::vector<TunProgDataTag> records(static_cast<std::size_t>(store.entries()));
    for (int channel = 1; channel <= store.entries(); ++channel) {
        int size = kTunProgDataSize;
        fail(state, DVB_GetDBProgData(channel, size, &records[static_cast<std::size_t>(channel - 1)]), "get failed");
    }
    std::uint64_t x = 99;
    for (std::size_t i = records.size(); i > 1; --i) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        std::swap(records[i - 1], records[(x >> 33) % i]);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fail(state, DVB_ClearDBProgData(), "clear failed");
        state.ResumeTiming();
        for (TunProgDataTag& record : records)
            fail(state, DVB_SetDBProgData(kTunProgDataSize, record), "set failed");
    }
}

// The records of channels 1 to entries, names and all.
std::vector<TunProgDataTag> benchRecords(int entries)
{
    std::vector<TunProgDataTag> records;
    records.reserve(static_cast<std::size_t>(entries));
    for (int channel = 1; channel <= entries; ++channel)
        records.push_back(BenchRecords::record(channel));
    return records;
}

// Replace of the whole list with as many records, in channel order, on a
// board opened but not loaded (as import --replace does): the new list is
// built and the old store's lines counted. The open before each is not timed.
void BM_ReplaceList(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok() || DVB_SaveDBProgData() != DVB_OK)
        return state.SkipWithError("setup failed");
    const std::vector<TunProgDataTag> records = benchRecords(store.entries());
    for (auto _ : state) {
        state.PauseTiming();
        DVB_CloseBoard(nullptr);
        fail(state, DVB_OpenBoard(nullptr), "open failed");
        state.ResumeTiming();
        int replaced = 0;
        fail(state, DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), store.entries(), &replaced),
            "replace failed");
    }
}

// Set of a whole list in one call into an emptied list.
void BM_SetList(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    const std::vector<TunProgDataTag> records = benchRecords(store.entries());
    for (auto _ : state) {
        state.PauseTiming();
        fail(state, DVB_ClearDBProgData(), "clear failed");
        state.ResumeTiming();
        fail(state, DVB_SetDBProgDataList(kTunProgDataSize, records.data(), store.entries()), "set failed");
    }
}

// The whole list in one call, names included, into records fresh from a
// vector (as quorvel-store reads it); their release is not timed.
void BM_GetList(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    std::vector<TunProgDataTag> records;
    for (auto _ : state) {
        state.PauseTiming();
        records.clear();
        records.resize(static_cast<std::size_t>(store.entries()));
        state.ResumeTiming();
        int size = kTunProgDataSize;
        int filled = 0;
        fail(state, DVB_GetDBProgDataList(0, size, records.data(), store.entries(), &filled, TRUE), "list failed");
    }
}

// The release of a whole list's records with their names, after a
// DVB_GetDBProgDataList (not timed).
void BM_ReleaseRecords(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TunProgDataTag> records(static_cast<std::size_t>(store.entries()));
        int size = kTunProgDataSize;
        int filled = 0;
        fail(state, DVB_GetDBProgDataList(0, size, records.data(), store.entries(), &filled, TRUE), "list failed");
        state.ResumeTiming();
        records = {};
    }
}

// Close Board with a whole list in memory; the open and the list's Replace
// before it are not timed.
void BM_CloseLoaded(benchmark::State& state)
{
    BenchStore store(state);
    store.countEntriesPerIteration();
    if (!store.ok())
        return;
    const std::vector<TunProgDataTag> records = benchRecords(store.entries());
    for (auto _ : state) {
        state.PauseTiming();
        DVB_CloseBoard(nullptr);
        fail(state, DVB_OpenBoard(nullptr), "open failed");
        fail(
            state, DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), store.entries(), nullptr), "replace failed");
        state.ResumeTiming();
        fail(state, DVB_CloseBoard(nullptr), "close failed");
    }
    fail(state, DVB_OpenBoard(nullptr), "open failed");  // for BenchStore to close
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (const int entries : {1'000, 10'000, 100'000, 1'000'000})
        b->Arg(entries);
}

BENCHMARK(BM_Load)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetRandom)->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetRandomSparse)->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetSequential)->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DelSet)->Apply(sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SetRandomOrder)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceList)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetList)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetList)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseRecords)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLoaded)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace
