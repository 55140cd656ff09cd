// quorvel-store export.

#include "ToolTest.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

class ExportTest : public ToolTest {
protected:
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder()))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ExportTest, WritesVdrByDefaultAndKeepsChannelNumbers)
{
    writeStore({satellite(1, "Das Erste HD"), satellite(2, "ZDF"), satellite(7, "3sat")});
    ToolResult result = run({"export"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\n:@7\n3sat:"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.starts_with("Das Erste HD:11494:")) << result.out;
}

TEST_F(ExportTest, AnExportImportsBackToTheSameStore)
{
    writeFile(path("channels.conf"),
        "Das Erste HD;ARD:11494:HC23M5O35P0S1:S19.2E:22000:5101=2:5102=deu@3:5104;5105=deu:0:10301:1:1019:0\n"
        ":@5\n"
        "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n");
    ASSERT_EQ(run({"import", "channels.conf"}).status, 0);
    const std::string imported = readFile(storePath());
    for (std::string format : {"vdr", "dvbv5", "zap"}) {
        ToolResult exported = run({"export", "--format", format, "-o", "out." + format});
        ASSERT_EQ(exported.status, 0) << format << exported.err;
        ToolResult reimported = run({"import", "--replace", "--format", format, "out." + format});
        ASSERT_EQ(reimported.status, 0) << format << reimported.err;
        if (format == "vdr") {  // the others number their entries 1, 2, 3 ...
            EXPECT_EQ(readFile(storePath()), imported) << format;
        }
        ASSERT_EQ(run({"import", "--replace", "channels.conf"}).status, 0);
    }
}

TEST_F(ExportTest, OutputFileIsWrittenAtomicallyAndKeepsItsMode)
{
    writeStore({cable(1, "One"), cable(2, "Two")});
    const std::string target = path("list.conf");
    writeFile(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    ToolResult toFile = run({"export", "-o", "list.conf"});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.starts_with("exported 2 entries to list.conf (vdr)")) << toFile.out;
    EXPECT_EQ(readFile(target), run({"export"}).out);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folderNames(),
        (std::vector<std::string>{".stderr", ".stdin", ".stdout", "list.conf", "programs.tsv", "programs.tsv.lock"}));
}

TEST_F(ExportTest, RefusesToReplaceWhatIsNoRegularFileAndLeavesNothingBehind)
{
    writeStore({cable(1, "One")});
    ToolResult device = run({"export", "-o", "/dev/null"});
    EXPECT_EQ(device.status, 5);
    EXPECT_NE(device.err.find("/dev/null: not a regular file"), std::string::npos) << device.err;

    ToolResult noFolder = run({"export", "-o", "nowhere/list.conf"});
    EXPECT_EQ(noFolder.status, 5);
    EXPECT_NE(noFolder.err.find("nowhere/list.conf: cannot create a temporary file"), std::string::npos)
        << noFolder.err;
}

TEST_F(ExportTest, ANameTheFormatCannotHoldIsRefusedAndNothingIsWritten)
{
    TunProgDataTag odd = cable(4, "");
    odd.strName = "Two\nlines";
    writeStore({cable(1, "One"), odd});
    ToolResult result = run({"export", "-o", "list.conf"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("channel 4: "), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(path("list.conf")));
}

}  // namespace
