// quorvel-store's reshaping subcommands on 100,000 entries, driven in-process
// through the command's own code, next to the store's own load+save of the
// same list (BM_StoreLoadSave of the same run). Each should take at most
// three times the load+save: `move --shift` near the start of the list
// (which renumbers every entry), every sort key and a diff in which every
// entry moved included.
//
// Every iteration starts from the same store: it is written back and
// synced, untimed, before each run. The reshaping work is CPU, the baseline
// partly waits on the disk, so a busy machine stretches the ratios.

#include "bench/BenchFolder.h"
#include "bench/ToolBench.h"
#include "board/DvbBoard.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 100'000;

// A temporary folder with a store of kEntries satellite channels, every
// tenth the same service as the one before (for duplicates), a copy of it
// with every hundredth entry's frequency changed and one with every entry
// one channel up (for diff).
class ReshapeBenchFolder {
public:
    ReshapeBenchFolder()
    {
        m_ok = m_folder.ok() && save([](TunProgDataTag& record) { ++record.nChannel; })
            && rename(storePath(), movedPath()) && save([](TunProgDataTag&) {}) && rename(storePath(), copyPath())
            && save([](TunProgDataTag& record) {
                   if (record.nChannel % 100 == 0)
                       record.dwFrequency += 2000;
               });
        m_store = ToolBench::readFile(storePath());
    }

    bool ok() const { return m_ok; }
    std::string storePath() const { return m_folder.storePath(); }
    std::string copyPath() const { return m_folder.path("copy.tsv"); }
    std::string movedPath() const { return m_folder.path("moved.tsv"); }
    // Puts the store back as it was made, on disk: the baseline's store was
    // synced by its own last save, so the one a subcommand starts from must
    // not leave its write-back to the subcommand's save (whose fsync would
    // flush it too, in the timed part).
    void restore() const
    {
        std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << m_store;
        if (const int fd = ::open(storePath().c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

private:
    static TunProgDataTag sampleRecord(int channel)
    {
        TunProgDataTag record;
        const int service = channel % 10 == 0 ? channel - 1 : channel;  // every tenth a duplicate
        record.nChannel = channel;
        record.strName = "Programme " + std::to_string((channel * 7919) % kEntries) + " HD";
        record.dwStandard = channel % 3 == 0 ? 5 : 6;  // SYS_DVBS, SYS_DVBS2
        record.dwFrequency = 10'714'000u + static_cast<DWORD>(channel % 1000) * 2000u;
        record.dwSymbolrate = 22'000'000;
        record.byModulation = 9;
        record.byFEC = 3;
        record.bVerticalPos = channel % 2;
        record.wServiceID = record.wProgNr = static_cast<WORD>(service % 65536);
        record.wNWID = 1;
        record.wTSID = static_cast<WORD>(1000 + service / 65536);
        record.byProgType = 0x19;
        record.wVideoPID = static_cast<WORD>(100 + channel % 4000);
        record.wAudioPID = static_cast<WORD>(4200 + channel % 3900);
        return record;
    }

    template <class Change>
    static bool save(Change change)
    {
        bool ok = DVB_OpenBoard(nullptr) == DVB_OK && DVB_LoadDBProgData() == DVB_OK && DVB_ClearDBProgData() == DVB_OK;
        for (int channel = 1; ok && channel <= kEntries; ++channel) {
            TunProgDataTag record = sampleRecord(channel);
            change(record);
            ok = DVB_SetDBProgData(kTunProgDataSize, record) == DVB_OK;
        }
        ok = ok && DVB_SaveDBProgData() == DVB_OK;
        DVB_CloseBoard(nullptr);
        return ok;
    }
    static bool rename(const std::string& from, const std::string& to)
    {
        std::error_code error;
        std::filesystem::rename(from, to, error);
        return !error;
    }

    BenchFolder m_folder{"reshape-bench"};
    std::string m_store;
    bool m_ok = false;
};

// The store's own cost: open, load, save, close, as one editor session.
void BM_StoreLoadSave(benchmark::State& state)
{
    ReshapeBenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    ToolBench::measureStoreLoadSave(state, kEntries);
}
BENCHMARK(BM_StoreLoadSave)->Unit(benchmark::kMillisecond);

// One subcommand on the same store every iteration; `expected` is its status
// (diff reports a difference with 1).
void runReshape(benchmark::State& state, std::vector<std::string> words, ExitStatus expected)
{
    ReshapeBenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (std::string& word : words) {
        if (word == "COPY")
            word = folder.copyPath();
        else if (word == "MOVED")
            word = folder.movedPath();
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    for (auto _ : state) {
        state.PauseTiming();
        folder.restore();
        state.ResumeTiming();
        if (ToolBench::run(args) != expected)
            state.SkipWithError("the subcommand failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// clang-format off
BENCHMARK_CAPTURE(runReshape, delete_range,      std::vector<std::string>{"delete", "5", "1000-1999"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, move_to_free,      std::vector<std::string>{"move", "50000", "200000"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, move_shift_start,  std::vector<std::string>{"move", "--shift", "100000", "1"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, renumber,          std::vector<std::string>{"renumber", "--from", "2"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, sort_name,         std::vector<std::string>{"sort", "--by", "name"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, sort_name_reverse, std::vector<std::string>{"sort", "--by", "name", "--reverse"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, sort_frequency,    std::vector<std::string>{"sort", "--by", "frequency"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, sort_service,      std::vector<std::string>{"sort", "--by", "service"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, sort_system,       std::vector<std::string>{"sort", "--by", "system"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, duplicates_remove, std::vector<std::string>{"duplicates", "--remove"}, ExitStatus::Ok)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, diff_copy_store,   std::vector<std::string>{"diff", "COPY", "store"}, ExitStatus::Refused)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runReshape, diff_all_moved,    std::vector<std::string>{"diff", "MOVED", "COPY"}, ExitStatus::Refused)->Unit(benchmark::kMillisecond);
// clang-format on

}  // namespace
