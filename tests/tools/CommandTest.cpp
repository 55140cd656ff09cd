// The command as a whole: help, version, usage errors and the busy board.

#include "ToolTest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Pins what the command does whatever the subcommand: help and version text, usage errors, and the
// exit statuses for a busy board and a damaged store. Most of it goes through list, which needs
// nothing but a store. Status 2 stands for a usage error, 3 for a store locked by someone else and
// 4 for a store that cannot be loaded.
class CommandTest : public ToolTest {};

TEST_F(CommandTest, HelpNamesEverySubcommandAndEveryExitStatus)
{
    ToolResult result = run({"--help"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (std::string_view word :
        {"list", "Exit status:", "  0  ", "  1  ", "  2  ", "  3  board busy", "  4  ", "  5  "})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    EXPECT_EQ(result.err, "");
}

TEST_F(CommandTest, EachSubcommandHasItsHelp)
{
    for (std::string_view name : {"list"}) {
        ToolResult result = run({std::string(name), "--help"});
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_TRUE(result.out.starts_with("usage: quorvel-store " + std::string(name))) << result.out;
        EXPECT_NE(result.out.find("Exit status:"), std::string::npos) << name;
        // Both ways of asking for help must print the same text.
        EXPECT_EQ(run({"help", std::string(name)}).out, result.out);
    }
}

TEST_F(CommandTest, VersionIsOneLine)
{
    ToolResult result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "quorvel-store 1.0\n");
}

struct UsageCase {
    std::vector<std::string> args;
    // Compared in full, so the hint matters too: it points to the subcommand's own help once a
    // valid subcommand is known, and to the general help before that.
    std::string_view err;
};

TEST_F(CommandTest, UsageErrorsExitTwoWithOneLineAndAHint)
{
    // clang-format off
    const std::vector<UsageCase> cases = {
        {{},                            "quorvel-store: missing subcommand (try 'quorvel-store --help')\n"},
        {{"lst"},                       "quorvel-store: unknown subcommand 'lst' (try 'quorvel-store --help')\n"},
        {{"--frobnicate"},              "quorvel-store: unknown option --frobnicate (try 'quorvel-store --help')\n"},
        {{"help", "lst"},               "quorvel-store: unknown subcommand 'lst' (try 'quorvel-store --help')\n"},
        {{"list", "--colour"},          "quorvel-store list: unknown option --colour (try 'quorvel-store list --help')\n"},
        {{"list", "-x"},                "quorvel-store list: unknown option -x (try 'quorvel-store list --help')\n"},
        {{"list", "--tsv", "--tsv"},    "quorvel-store list: option --tsv given twice (try 'quorvel-store list --help')\n"},
        {{"list", "--tsv=yes"},         "quorvel-store list: option --tsv takes no value (try 'quorvel-store list --help')\n"},
        {{"list", "extra"},             "quorvel-store list: unexpected argument 'extra' (try 'quorvel-store list --help')\n"},
    };
    // clang-format on
    writeStore({satellite(1, "One")});
    // Kept to show after the loop that no usage error touched the store.
    const std::string before = readFile(storePath());
    for (const UsageCase& c : cases) {
        ToolResult result = run(c.args);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(readFile(storePath()), before);
}

TEST_F(CommandTest, ABusyBoardHasItsOwnExitStatus)
{
    writeStore({satellite(1, "One")});
    // The editor holds this lock while its board is open.
    int lock = open((storePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // LOCK_NB makes the test fail at once instead of hanging if the lock is taken. The lock
    // belongs to this open of the file, so another open of the same path conflicts with it, even
    // within one process.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);

    ToolResult result = run({"list"});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("board busy"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("(code 3)"), std::string::npos) << result.err;
    // Nothing may reach out when the lock is refused, so a script cannot take a partial list for a
    // whole one.
    EXPECT_EQ(result.out, "");

    // Closing the descriptor drops the lock but does not delete the lock file. The next run must
    // succeed, so it is the lock that means busy, not the file's existence.
    close(lock);
    EXPECT_EQ(run({"list"}).status, 0);
}

TEST_F(CommandTest, AMalformedStoreIsAStoreFailureWithItsCode)
{
    // The first line is not the header row, which is enough for the load to fail with code 11.
    writeFile(storePath(), "not a store\n");
    ToolResult result = run({"list"});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(
        result.err, "quorvel-store: cannot load the store: the store's contents are not a valid list (code 11)\n");
}

}  // namespace
