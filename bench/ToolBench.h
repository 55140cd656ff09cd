#pragma once
// What the benchmarks of quorvel-store share: a subcommand run in-process
// through the command's own code, and the baseline they are held against,
// the store's own load+save.

#include "tools/ExitStatus.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ToolBench {
public:
    // Runs quorvel-store with args (the subcommand first); its output is
    // thrown away.
    static ExitStatus run(std::vector<std::string_view> args);
    // The whole of a file, "" when it cannot be read.
    static std::string readFile(const std::string& path);
    // The baseline's timed loop over the store DBDVBX_STORE names: open,
    // load, save, close, as one editor session; entries for items/s.
    static void measureStoreLoadSave(benchmark::State& state, std::int64_t entries);
};
