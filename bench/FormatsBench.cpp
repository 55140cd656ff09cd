// Read and write of 1,000, 10,000 and 100,000 entries in each channel file
// format, in one pass on one thread, to hold against the store's own load
// and save (boardlib_bench BM_Load, BM_Save).

#include "formats/ChannelFile.h"
#include "formats/FieldMeaning.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Satellite, cable and terrestrial entries in turn, as a scan gives them.
std::vector<TunProgDataTag> sampleEntries(int count)
{
    // All entries exist before the loop fills them in place, so a field that a branch leaves out,
    // such as the symbol rate of the terrestrial ones, keeps its default.
    std::vector<TunProgDataTag> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TunProgDataTag& entry = entries[static_cast<std::size_t>(i)];
        entry.nChannel = i + 1;
        entry.strName = "Programme " + std::to_string(i + 1) + " HD";
        // A WORD holds 16 bits, so in the largest run the number wraps: entry 65,536 gets service
        // 0 again. Its wTSID is then 6553 instead of 0, which keeps the two entries apart.
        entry.wServiceID = static_cast<WORD>(i);
        entry.wProgNr = entry.wServiceID;
        entry.wTSID = static_cast<WORD>(i / 10);
        entry.wNWID = 1;
        // Runs from 100 to 7099, and the audio PID one above it to 7100, so both stay within the
        // 13 bits of a PID.
        entry.wVideoPID = static_cast<WORD>(100 + i % 7000);
        entry.wAudioPID = static_cast<WORD>(entry.wVideoPID + 1);
        entry.byProgType = kServiceTv;
        switch (i % 3) {
        case 0:
            entry.dwStandard = SYS_DVBS;
            // Satellite frequencies are in kHz, the cable and terrestrial ones below in Hz. The
            // steps of 1000 run from 10,700,000 to 12,699,000, so b22kHz has to be derived from
            // each value.
            entry.dwFrequency = 10'700'000 + static_cast<DWORD>(i % 2000) * 1000;
            entry.b22kHz = entry.dwFrequency >= kHighBandStartKHz;
            entry.bVerticalPos = i % 2;
            entry.byModulation = QPSK;
            entry.byFEC = FEC_3_4;
            entry.dwSymbolrate = 27'500'000;
            break;
        case 1:
            entry.dwStandard = SYS_DVBC_ANNEX_A;
            entry.dwFrequency = 330'000'000;
            entry.byModulation = QAM_256;
            entry.byFEC = FEC_NONE;
            entry.dwSymbolrate = 6'900'000;
            break;
        default:
            entry.dwStandard = SYS_DVBT2;
            entry.dwFrequency = 538'000'000;
            entry.byModulation = QAM_256;
            entry.byFEC = FEC_2_3;
            break;
        }
    }
    return entries;
}

void BM_Write(benchmark::State& state, ChannelFormat format)
{
    // Built before the loop, so that only the writing is timed.
    const std::vector<TunProgDataTag> entries = sampleEntries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ChannelWriteResult result = writeChannelFile(entries, format);
        // SkipWithError marks the run as failed but does not leave the loop body; the rest of this
        // pass still runs.
        if (!result.errors.empty())
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(result.text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Read(benchmark::State& state, ChannelFormat format)
{
    // The input is the writer's own output. An entry lost on the way out shows up in the loop,
    // where the number of entries read must equal the number generated.
    const std::string text = writeChannelFile(sampleEntries(static_cast<int>(state.range(0))), format).text;
    for (auto _ : state) {
        ChannelReadResult result = readChannelFile(text, format);
        if (!result.errors.empty() || result.entries.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(result.entries.data());
    }
    // Counts entries, not passes, so the rates of the three sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The second argument only labels the run, as in BM_Read/vdr/1000; the third is what the function
// receives as format.
BENCHMARK_CAPTURE(BM_Read, vdr, ChannelFormat::Vdr)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, vdr, ChannelFormat::Vdr)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dvbv5, ChannelFormat::Dvbv5)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, dvbv5, ChannelFormat::Dvbv5)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, zap, ChannelFormat::Zap)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, zap, ChannelFormat::Zap)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
