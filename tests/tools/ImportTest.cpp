// quorvel-store import: all or nothing.

#include "ToolTest.h"

#include "tools/InputFile.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Three satellite channels; the second has two audio PIDs. Channel 7 by ":@7".
constexpr std::string_view kChannelsConf
    = "Das Erste HD;ARD:11494:HC23M5O35P0S1:S19.2E:22000:5101=2:5102=deu@3:5104;5105=deu:0:10301:1:1019:0\n"
      "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3,121=mis@3:130:0:28006:1:1079:0\n"
      ":@7\n"
      "3sat:11953:HC34M2S0:S19.2E:27500:210=2:220=deu@3:230:0:28007:1:1079:0\n";

// Runs the import command on good, bad, huge and clashing input and checks its status, its report
// and the store. Most tests start from the three channels that SetUp writes to channels.conf, then
// read the result through listedNames or compare the store's bytes with a copy taken before the
// run. A refused import must leave those bytes alone whatever the cause: status 1 for content or a
// channel clash, 3 for a locked store, 4 for an old list that cannot be read and 5 for an input
// that is not read at all.
class ImportTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        writeFile(path("channels.conf"), kChannelsConf);
    }

    std::vector<std::string> listedNames()
    {
        ToolResult result = run({"list", "--tsv"});
        std::vector<std::string> names;
        // Starts after the first newline, which skips the heading line. With no output at all,
        // npos + 1 wraps to 0 and the loop ends at once.
        std::size_t at = result.out.find('\n') + 1;
        while (at < result.out.size()) {
            std::size_t end = result.out.find('\n', at);
            std::string line = result.out.substr(at, end - at);
            // Cuts the line at its second tab, so number and name remain with the tab between
            // them, as in "2\tZDF".
            names.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
            at = end + 1;
        }
        return names;
    }
};

TEST_F(ImportTest, AddsTheFilesEntriesUnderTheirNumbersAndSaysWhatItDid)
{
    ToolResult result = run({"import", "channels.conf"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The range gives the first and last number, not a count: three entries span 1 to 7 because
    // ":@7" moves the third one.
    EXPECT_TRUE(result.out.starts_with("imported 3 entries as 1 ... 7; ")) << result.out;
    EXPECT_NE(result.out.find("; kept the first of several audio PIDs on 1"), std::string::npos) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"1\tDas Erste HD", "2\tZDF", "7\t3sat"}));
}

TEST_F(ImportTest, ReadsStandardInputForADash)
{
    ToolResult result = run({"import", "-"}, kChannelsConf);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(listedNames().size(), 3u);
}

// A file of several MiB (read on huge pages where there are, and in ranges
// on several threads) imports as the same text from standard input does,
// and its bad lines are reported at their own line numbers; a file above
// the ceiling is refused before it is read, and one as large as the
// largest store's export is not (sparse files: nothing written).
TEST_F(ImportTest, ALargeFileReadsAsFromStandardInputAndOneAboveTheCeilingIsRefused)
{
    std::string text;
    for (int channel = 1; channel <= 60'000; ++channel) {
        // A line has about 80 bytes, so 60,000 of them come close to 5 MB. Names and service ids
        // differ from line to line, and the remainder gives the last channel the id 0.
        text += "Programme " + std::to_string(channel)
            + ":11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:" + std::to_string(channel % 60'000) + ":1:1079:0\n";
    }
    writeFile(path("large.conf"), text);
    ToolResult fromFile = run({"import", "--dry-run", "large.conf"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.out.starts_with("would import 60000 entries as 1 ... 60000")) << fromFile.out;
    // Both runs are dry, so the second meets the same store as the first and the two reports can
    // be compared whole.
    EXPECT_EQ(run({"import", "--dry-run", "-"}, text).out, fromFile.out);

    text.insert(text.rfind('\n', text.size() - 2) + 1, "Broken:11494:HC23\n");
    writeFile(path("large.conf"), text);
    ToolResult broken = run({"import", "large.conf"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err,
        "large.conf:60000: 3 fields; a VDR channel has 13 (name:frequency:parameters:source:srate:"
        "VPID:APID:TPID:CAID:SID:NID:TID:RID)\nquorvel-store: nothing was imported\n");

    const auto sparse = [](const std::string& file, off_t size) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // Extending an empty file leaves a hole that reads as zeros and takes almost no disk
        // space, so sizes of several GiB cost nothing.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };
    // One byte over is the smallest size that must be refused.
    sparse(path("above.conf"), static_cast<off_t>(InputFile::maxInputSize()) + 1);
    ToolResult above = run({"import", "above.conf"});
    EXPECT_EQ(above.status, 5);
    EXPECT_NE(above.err.find("above.conf: larger than "), std::string::npos) << above.err;
    EXPECT_NE(above.err.find(" GiB; refused"), std::string::npos) << above.err;

    // The most verbose export of a full 2 GiB store is about 7 GiB: the
    // ceiling holds it wherever the memory does.
    if (InputFile::maxInputSize() == InputFile::kMaxInputSize) {
        // 2 GiB times 7 / 2 is 7 GiB. The 64-bit constant keeps the shift and product from
        // overflowing, and multiplying first keeps the half.
        EXPECT_GE(InputFile::kMaxInputSize, (std::uint64_t{2} << 30) * 7 / 2);
    }
    // Above the old 256 MiB, read whole and judged by its content.
    sparse(path("zeros.conf"), (off_t{256} << 20) + 1);
    ToolResult zeros = run({"import", "--dry-run", "zeros.conf"});
    // Status 1 shows that the zeros were read and rejected as content; a refusal for size would be
    // 5.
    EXPECT_EQ(zeros.status, 1) << zeros.err;
    EXPECT_EQ(zeros.err.find("larger than"), std::string::npos) << zeros.err;
}

TEST_F(ImportTest, AChannelInUseNamesBothEntriesAndChangesNothing)
{
    writeStore({cable(2, "Kabel eins"), cable(5, "Five")});
    const std::string before = readFile(storePath());
    ToolResult result = run({"import", "channels.conf"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("channels.conf:2: channel 2 \"ZDF\" is already in the list as \"Kabel eins\""),
        std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("nothing was imported"), std::string::npos);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(storePath()), before);
}

TEST_F(ImportTest, ReplaceAndRenumberFromGetPastAChannelInUse)
{
    writeStore({cable(2, "Kabel eins"), cable(5, "Five")});
    // Renumbering counts on without gaps, so the jump that ":@7" makes in the file is gone and
    // 3sat becomes 12.
    ToolResult renumbered = run({"import", "--renumber-from", "10", "channels.conf"});
    ASSERT_EQ(renumbered.status, 0) << renumbered.err;
    EXPECT_TRUE(renumbered.out.starts_with("imported 3 entries as 10 ... 12;")) << renumbered.out;
    EXPECT_EQ(listedNames(),
        (std::vector<std::string>{"2\tKabel eins", "5\tFive", "10\tDas Erste HD", "11\tZDF", "12\t3sat"}));

    ToolResult replaced = run({"import", "--replace", "channels.conf"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    // The five replaced entries are the two first stored and the three just added.
    EXPECT_TRUE(replaced.out.starts_with("imported 3 entries as 1 ... 7, replacing the 5 entries of the list;"))
        << replaced.out;
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"1\tDas Erste HD", "2\tZDF", "7\t3sat"}));

    // Renumbering into numbers in use is refused like any other clash.
    const std::string before = readFile(storePath());
    // The list now holds 1, 2 and 7. Counting from 6 gives 6, 7 and 8, and 7 is taken.
    EXPECT_EQ(run({"import", "--renumber-from", "6", "channels.conf"}).status, 1);
    EXPECT_EQ(readFile(storePath()), before);
}

TEST_F(ImportTest, ReplaceNeedsNoReadableOldListAndKeepsItAsABackup)
{
    writeFile(storePath(), "not a store\n");
    EXPECT_EQ(run({"import", "channels.conf"}).status, 4);  // adding needs the old list
    EXPECT_EQ(readFile(storePath()), "not a store\n");

    ToolResult replaced = run({"import", "--replace", "channels.conf"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    // No number of replaced entries follows the range here, unlike with a readable list, because
    // the old text has no entries to count.
    EXPECT_TRUE(replaced.out.starts_with("imported 3 entries as 1 ... 7;")) << replaced.out;
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"1\tDas Erste HD", "2\tZDF", "7\t3sat"}));
    EXPECT_EQ(readFile(storePath() + ".~1~"), "not a store\n");
}

TEST_F(ImportTest, DryRunReportsAndSavesNothing)
{
    writeStore({cable(20, "Twenty")});
    const std::string before = readFile(storePath());
    ToolResult result = run({"import", "--dry-run", "channels.conf"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("would import 3 entries as 1 ... 7;")) << result.out;
    EXPECT_EQ(readFile(storePath()), before);
}

// The text "-" marks a name the test does not write, because it is missing or already something
// else. An empty text is written, as an empty file.
struct BadInput {
    std::string name;
    std::string text;  // written to the file `name`, unless empty and special
    int status;
    std::string message;  // a part of the standard error
};

TEST_F(ImportTest, BadInputIsACleanErrorAndTheStoreStaysByteForByte)
{
    writeStore({terrestrial(1, "One"), terrestrial(2, "Two")});
    const std::string before = readFile(storePath());
    // Opening a FIFO to read waits for a writer, so an import that did not look at the file's kind
    // first could hang here.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    const std::string hugeLine = std::string(100000, 'x') + ":1:2:3\n";
    const std::string store = readFile(storePath());

    // clang-format off
    const std::vector<BadInput> cases = {
        {"malformed.conf", std::string(kChannelsConf) + "Broken:11494:HC23\n",   1, "malformed.conf:5: "},
        {"empty.conf",     "",                                                   1, "empty.conf"},
        {"binary.conf",    std::string("ZDF:11953\0\x01\x02\0", 13),             1, "binary.conf"},
        {"huge.conf",      hugeLine,                                             1, "huge.conf"},
        {"store.tsv",      store,                                                1, "store.tsv"},
        {"missing.conf",   "-",                                                  5, "missing.conf: No such file or directory"},
        {"fifo",           "-",                                                  5, "fifo: not a regular file"},
        {"folder",         "-",                                                  5, "folder: is a folder"},
        {"/dev/zero",      "-",                                                  5, "/dev/zero: not a regular file"},
    };
    // clang-format on
    for (const BadInput& c : cases) {
        if (c.text != "-")
            writeFile(path(c.name), c.text);
        ToolResult result = run({"import", c.name});
        EXPECT_EQ(result.status, c.status) << c.name << '\n' << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << '\n' << result.err;
        EXPECT_EQ(result.out, "") << c.name;
        // Compared after each case, so the failure names the input that changed the store.
        EXPECT_EQ(readFile(storePath()), before) << c.name;
    }
}

TEST_F(ImportTest, OptionsThatExcludeEachOtherAreUsageErrors)
{
    // Each of the two options works alone; only together are they refused. The other lines cover a
    // first number of 0, an unknown format, no file and two files, all with status 2.
    EXPECT_EQ(run({"import", "--replace", "--renumber-from", "3", "channels.conf"}).status, 2);
    EXPECT_EQ(run({"import", "--renumber-from", "0", "channels.conf"}).status, 2);
    EXPECT_EQ(run({"import", "--format", "csv", "channels.conf"}).status, 2);
    EXPECT_EQ(run({"import"}).status, 2);
    EXPECT_EQ(run({"import", "a", "b"}).status, 2);
}

}  // namespace

namespace {

// Adds nothing of its own and serves to reuse channels.conf and the helpers under another test
// name.
class ImportBusyTest : public ImportTest {};

TEST_F(ImportBusyTest, ABusyBoardIsStatusThreeAndTheStoreStays)
{
    writeStore({cable(9, "Nine")});
    const std::string before = readFile(storePath());
    // O_CLOEXEC keeps the descriptor out of the command that run() starts, so the command has to
    // open the lock file for itself.
    int lock = open((storePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // A flock belongs to the open file, not to the path, so the command's own open of the same
    // file conflicts with it. LOCK_NB makes the test fail instead of wait if the lock is already
    // held.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // Even --replace, which can do without a readable old list, has to respect the lock.
    ToolResult result = run({"import", "--replace", "channels.conf"});
    close(lock);
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(readFile(storePath()), before);
}

}  // namespace
