// quorvel-store's import and export of large lists, driven in-process through
// the command's own code, next to the store's own load+save of the same list.
// Import and export should each take at most twice the load+save.

#include "bench/BenchFolder.h"
#include "bench/ToolBench.h"
#include "board/DvbBoard.h"
#include "formats/ChannelFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The three channel file formats, each benchmark run once per format.
constexpr ChannelFormat kFormats[] = {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap};

// A temporary folder with a store of `entries` satellite channels and the
// same list as a channel file of each format. Removed after the run.
class ToolBenchFolder {
public:
    explicit ToolBenchFolder(int entries)
    {
        if (!m_folder.ok())
            return;
        std::vector<TunProgDataTag> list;
        list.reserve(static_cast<std::size_t>(entries));
        for (int channel = 1; channel <= entries; ++channel)
            list.push_back(sampleRecord(channel));
        m_ok = true;
        for (ChannelFormat format : kFormats) {
            ChannelWriteResult written = writeChannelFile(list, format);
            std::ofstream(channelsPath(format), std::ios::binary) << written.text;
            m_ok = m_ok && written.errors.empty();
        }

        m_ok = m_ok && DVB_OpenBoard(nullptr) == DVB_OK && DVB_LoadDBProgData() == DVB_OK;
        for (TunProgDataTag& record : list)
            m_ok = m_ok && DVB_SetDBProgData(kTunProgDataSize, record) == DVB_OK;
        m_ok = m_ok && DVB_SaveDBProgData() == DVB_OK;
        DVB_CloseBoard(nullptr);
    }
    bool ok() const { return m_ok; }
    std::string channelsPath(ChannelFormat format) const
    {
        return m_folder.path("channels." + std::string(channelFormatName(format)));
    }
    std::string storePath() const { return m_folder.storePath(); }
    std::string exportPath() const { return m_folder.path("export.txt"); }

private:
    // What a satellite scan gives: names of real length, distinct PIDs and
    // identifiers, both polarisations and bands.
    static TunProgDataTag sampleRecord(int channel)
    {
        TunProgDataTag record;
        record.nChannel = channel;
        record.strName = "Programme " + std::to_string(channel) + " HD";
        record.dwStandard = channel % 3 == 0 ? 5 : 6;  // SYS_DVBS, SYS_DVBS2
        record.dwFrequency = 10'714'000u + static_cast<DWORD>(channel % 1000) * 2000u;
        record.dwSymbolrate = 22'000'000;
        record.byModulation = channel % 3 == 0 ? 0 : 9;  // QPSK, PSK_8
        record.byFEC = 3;                                // FEC_3_4
        record.bVerticalPos = channel % 2;
        record.b22kHz = record.dwFrequency >= 11'700'000u ? 1 : 0;
        record.wServiceID = record.wProgNr = static_cast<WORD>(channel);
        record.wNWID = 1;
        record.wTSID = static_cast<WORD>(1000 + channel / 16);
        record.byProgType = 0x19;
        record.wVideoPID = static_cast<WORD>(100 + channel % 4000);
        record.wAudioPID = static_cast<WORD>(4200 + channel % 3900);
        return record;
    }

    BenchFolder m_folder{"storetool-bench"};
    bool m_ok = false;
};

bool runTool(std::vector<std::string_view> args)
{
    return ToolBench::run(std::move(args)) == ExitStatus::Ok;
}

// The store's own cost: open, load, save, close, as one editor session.
void BM_StoreLoadSave(benchmark::State& state)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    ToolBench::measureStoreLoadSave(state, state.range(0));
}
BENCHMARK(BM_StoreLoadSave)->Arg(100'000)->Unit(benchmark::kMillisecond);

// quorvel-store import --replace FILE over a store of the same size.
void BM_ToolImport(benchmark::State& state, ChannelFormat format)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    const std::string channels = folder.channelsPath(format);
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (!runTool({"import", "--replace", channels}))
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ToolImport, vdr, ChannelFormat::Vdr)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolImport, dvbv5, ChannelFormat::Dvbv5)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolImport, zap, ChannelFormat::Zap)->Arg(100'000)->Unit(benchmark::kMillisecond);

// quorvel-store import FILE into an empty store: every number is checked
// against the list. The store is removed, untimed, before each run.
void BM_ToolImportNew(benchmark::State& state, ChannelFormat format)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    const std::string channels = folder.channelsPath(format);
    const std::string store = folder.storePath();
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(store);
        state.ResumeTiming();
        if (!runTool({"import", channels}))
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ToolImportNew, vdr, ChannelFormat::Vdr)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The part of the import spent in the channel file reader: the text of the
// file to records, nothing else.
void BM_ChannelFileRead(benchmark::State& state, ChannelFormat format)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    const std::string channels = ToolBench::readFile(folder.channelsPath(format));
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        ChannelReadResult read = readChannelFile(channels, format);
        if (!read.errors.empty())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ChannelFileRead, vdr, ChannelFormat::Vdr)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChannelFileRead, dvbv5, ChannelFormat::Dvbv5)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChannelFileRead, zap, ChannelFormat::Zap)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Whether an export writes over the file of the run before, or into a file
// that does not exist yet (removed, untimed, before each run): the first
// also pays for the filesystem freeing the old file's blocks, which one
// mounted with "discard" does within the rename.
enum class ExportTarget { OldFile, NewFile };

// quorvel-store export --format F -o FILE.
void BM_ToolExport(benchmark::State& state, ChannelFormat format, ExportTarget target)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    const std::string output = folder.exportPath();
    const std::string name(channelFormatName(format));
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (target == ExportTarget::NewFile) {
            state.PauseTiming();
            std::filesystem::remove(output);
            state.ResumeTiming();
        }
        if (!runTool({"export", "--format", name, "-o", output}))
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// clang-format off
BENCHMARK_CAPTURE(BM_ToolExport, vdr, ChannelFormat::Vdr, ExportTarget::OldFile)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolExport, dvbv5, ChannelFormat::Dvbv5, ExportTarget::OldFile)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolExport, zap, ChannelFormat::Zap, ExportTarget::OldFile)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolExport, dvbv5_new_file, ChannelFormat::Dvbv5, ExportTarget::NewFile)->Arg(100'000)->Unit(benchmark::kMillisecond);
// clang-format on

// quorvel-store list, aligned in columns and as tab-separated values, over
// the store of the same entries: aligned, at most 1.5 times the import of
// them into an empty store (BM_ToolImportNew).
enum class ListLayout { Aligned, TabSeparated };

void BM_ToolList(benchmark::State& state, ListLayout layout)
{
    ToolBenchFolder folder(static_cast<int>(state.range(0)));
    if (!folder.ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    const std::vector<std::string_view> args = layout == ListLayout::Aligned
        ? std::vector<std::string_view>{"list"}
        : std::vector<std::string_view>{"list", "--tsv"};
    for (auto _ : state) {
        if (!runTool(args))
            state.SkipWithError("list failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ToolList, aligned, ListLayout::Aligned)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolList, tsv, ListLayout::TabSeparated)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
