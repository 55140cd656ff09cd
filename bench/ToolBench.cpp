#include "bench/ToolBench.h"

#include "board/DvbBoard.h"
#include "tools/StoreTool.h"
#include "tools/ToolContext.h"

#include <fstream>
#include <sstream>

ExitStatus ToolBench::run(std::vector<std::string_view> args)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolContext ctx(out, err, -1);
    return StoreTool().run(args, ctx);
}

std::string ToolBench::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ToolBench::measureStoreLoadSave(benchmark::State& state, std::int64_t entries)
{
    for (auto _ : state) {
        bool ok = DVB_OpenBoard(nullptr) == DVB_OK && DVB_LoadDBProgData() == DVB_OK && DVB_SaveDBProgData() == DVB_OK;
        DVB_CloseBoard(nullptr);
        if (!ok)
            state.SkipWithError("load+save failed");
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
