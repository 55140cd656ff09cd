// The commands that only read the store (and dry runs) create nothing: no folder, no lock
// file, no store, wherever DBDVBX_STORE points; a store that is missing reads
// as the empty list, one that is not a regular file is reported.

#include "ToolTest.h"

#include <dirent.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

class ReadOnlyStoreTest : public ToolTest {
public:
    using ToolTest::writeStore;

protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        writeFile(path("one.conf"), "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n");
    }

    // Every name under folder(), the test's own files of run() aside.
    std::set<std::string> namesUnderFolder() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder())) {
            const std::string name = entry.path().string().substr(folder().size());
            if (!name.starts_with("/.std") && name != "/out.conf")
                names.insert(name);
        }
        return names;
    }
};

struct ReadingCommand {
    std::vector<std::string> args;
    bool succeedsOnAnEmptyStore;
};

const ReadingCommand kReadingCommands[] = {
    {{"list"}, true},
    {{"show", "1"}, false},  // no entry 1
    {{"check"}, true},
    {{"backups"}, true},
    {{"diff", "store"}, true},
    {{"export", "--format", "vdr", "-o", "out.conf"}, true},
    {{"sort", "--by", "name", "--dry-run"}, true},
    {{"duplicates"}, true},
    {{"import", "--dry-run", "--replace", "one.conf"}, true},
};

struct StoreRow {
    const char* description;
    const char* store;  // under folder()
    void (*plant)(ReadOnlyStoreTest& test, const std::string& store);
};

TEST_F(ReadOnlyStoreTest, ReadingCommandsCreateNothingWhereverTheStoreIs)
{
    const StoreRow rows[] = {
        {"a store whose folders do not exist", "/gone/deeper/programs.tsv", nullptr},
        {"no store in an existing folder", "/programs.tsv", nullptr},
        {"a store without a lock file", "/programs.tsv",
            [](ReadOnlyStoreTest& test, const std::string&) { test.writeStore({satellite(1, "One")}); }},
    };
    for (const StoreRow& row : rows) {
        const std::string store = folder() + row.store;
        setStorePath(store);
        std::filesystem::remove(store);
        if (row.plant)
            row.plant(*this, store);
        const std::set<std::string> before = namesUnderFolder();
        for (const ReadingCommand& command : kReadingCommands) {
            SCOPED_TRACE(std::string(row.description) + ": " + command.args.front());
            const ToolResult result = run(command.args);
            if (command.succeedsOnAnEmptyStore || row.plant) {
                EXPECT_EQ(result.status, 0) << result.err;
            }
            EXPECT_EQ(namesUnderFolder(), before);
        }
    }
}

TEST_F(ReadOnlyStoreTest, AStoreThatIsNotARegularFileIsReportedAndNothingIsCreated)
{
    ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
    const std::set<std::string> before = namesUnderFolder();
    for (const ReadingCommand& command : kReadingCommands) {
        if (command.args.front() == "backups")
            continue;  // the backups need no store
        SCOPED_TRACE(command.args.front());
        const ToolResult result = run(command.args);  // and returns: a FIFO is never opened to wait
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find("the store is not a regular file"), std::string::npos) << result.err;
        EXPECT_EQ(namesUnderFolder(), before);
    }
}

}  // namespace
