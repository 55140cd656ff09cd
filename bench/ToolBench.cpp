#include "bench/ToolBench.h"

#include "board/DvbBoard.h"
#include "tools/StoreTool.h"
#include "tools/ToolContext.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace {

// Output thrown away as it comes, as /dev/null takes it: a string that grew
// with it would add its own copying to what is measured.
class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char_type*, std::streamsize count) override { return count; }
};

}  // namespace

ExitStatus ToolBench::run(std::vector<std::string_view> args)
{
    DiscardBuffer discard;
    std::ostream out(&discard);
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
