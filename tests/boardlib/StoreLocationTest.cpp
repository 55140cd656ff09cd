// Where the store goes, from the environment, and what happens when its
// folder cannot be made.

#include "BoardTest.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Variables a row sets; a null value unsets the variable. Paths starting
// with "@" are relative to the test's folder.
struct LocationRow {
    // Names the row in SCOPED_TRACE, so a failure inside the loop tells which row it came from.
    const char* description;
    const char* store;
    const char* dataHome;
    const char* home;
    const char* expected;  // relative to the test's folder
};

// Rows run from the strongest variable to the weakest. A row leaves the weaker variables set, so
// it also shows that they lose: the first sets all three and expects the DBDVBX_STORE path.
const LocationRow kRows[] = {
    {"DBDVBX_STORE wins", "@/mine/list.tsv", "@/xdg", "@/home", "mine/list.tsv"},
    {"XDG_DATA_HOME next", nullptr, "@/xdg", "@/home", "xdg/quorvel/programs.tsv"},
    {"empty DBDVBX_STORE counts as unset", "", "@/xdg", "@/home", "xdg/quorvel/programs.tsv"},
    {"HOME last", nullptr, nullptr, "@/home", "home/.local/share/quorvel/programs.tsv"},
    {"empty XDG_DATA_HOME counts as unset", nullptr, "", "@/home", "home/.local/share/quorvel/programs.tsv"},
    {"relative XDG_DATA_HOME is ignored", nullptr, "relative/xdg", "@/home", "home/.local/share/quorvel/programs.tsv"},
};

class StoreLocationTest : public BoardTest {
protected:
    // Gives a variable one of three states: unset for null, a path inside the test's folder for
    // "@", or the text as it is. An empty string is set as empty, which is not the same as unset
    // and is what the "counts as unset" rows need.
    void put(const char* name, const char* value) const
    {
        if (!value) {
            ::unsetenv(name);
            return;
        }
        // Drops the "@" and keeps the slash: "@/xdg" becomes folder() + "/xdg".
        const std::string text = value[0] == '@' ? folder() + (value + 1) : std::string(value);
        ::setenv(name, text.c_str(), 1);
    }

    // A stat that fails for whatever reason counts as absent.
    static bool exists(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }

    static mode_t modeOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // Masks out the file type and keeps the permission, set-id and sticky bits, so 0700 also
        // means that none of the special bits is set. If stat failed, info is still zeroed and the
        // mode reads as 0.
        return info.st_mode & 07777;
    }

    // Opens, saves one entry and closes.
    static void saveOneEntry()
    {
        openAndLoad();
        setAll({makeRecord(1, "One")});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
};

TEST_F(StoreLocationTest, EnvironmentChoosesTheStore)
{
    for (const LocationRow& row : kRows) {
        SCOPED_TRACE(row.description);
        // All three variables are put for each row, null included, so nothing carries over from
        // the row before.
        put("DBDVBX_STORE", row.store);
        put("XDG_DATA_HOME", row.dataHome);
        put("HOME", row.home);

        saveOneEntry();

        const std::string expected = folder() + "/" + row.expected;
        EXPECT_TRUE(exists(expected)) << expected;
        EXPECT_TRUE(exists(expected + ".lock")) << expected << ".lock";
        // Gathers the stores found at the other known places, so one check names them all. For
        // "mine/list.tsv" the two programs.tsv paths must be absent.
        std::string others;
        for (const char* other :
            {"mine/list.tsv", "xdg/quorvel/programs.tsv", "home/.local/share/quorvel/programs.tsv"}) {
            if (std::string(other) != row.expected && exists(folder() + "/" + other))
                others += std::string(" ") + other;
        }
        EXPECT_EQ(others, "") << "a store outside the chosen place";
        // The trees are removed before the next row; a store left by this one would otherwise be
        // reported there as outside the chosen place.
        std::error_code ignored;
        for (const char* top : {"/mine", "/xdg", "/home"})
            std::filesystem::remove_all(folder() + top, ignored);
    }
}

TEST_F(StoreLocationTest, MissingFoldersAreMadePrivateAtOpen)
{
    // Both a and b are missing, so opening has to make two levels.
    put("DBDVBX_STORE", "@/a/b/programs.tsv");
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);

    EXPECT_EQ(modeOf(folder() + "/a"), 0700u);
    EXPECT_EQ(modeOf(folder() + "/a/b"), 0700u);
    EXPECT_EQ(modeOf(folder()), 0700u);  // mkdtemp's: an existing folder is left as it is
    // Opening makes the lock file but no store; that appears with the first save.
    EXPECT_EQ(listFolder(folder() + "/a/b"), std::set<std::string>{"programs.tsv.lock"});
}

TEST_F(StoreLocationTest, RelativeStoreIsFixedAtOpen)
{
    char previous[4096];
    // The working directory belongs to the whole process, so it is kept here and put back before
    // the results are checked.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder().c_str()), 0);
    ::setenv("DBDVBX_STORE", "relative.tsv", 1);
    openAndLoad();
    setAll({makeRecord(1, "One")});
    // Moves away between load and save. A path resolved again at the save would point to
    // /relative.tsv instead of the test's folder.
    ASSERT_EQ(::chdir("/"), 0);

    // The result is held, not asserted at once: a failing ASSERT would leave the test with the
    // process still in "/".
    const DVBErrReturn saved = DVB_SaveDBProgData();

    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(saved, DVB_OK);
    EXPECT_TRUE(exists(folder() + "/relative.tsv"));
}

TEST_F(StoreLocationTest, UnusableLocationKeepsTheBoardClosed)
{
    writeFile(folder() + "/blocker", "a regular file");
    const char* const paths[] = {
        "@/blocker/programs.tsv",  // a file where the folder should be
        "@/blocker/deeper/programs.tsv",
        "@/names-a-folder/",  // no file name
        "@/..",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        put("DBDVBX_STORE", path);

        EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);

        // The failed open must not leave the board half open, so the next call is refused as on a
        // closed board.
        EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_NOT_OPEN);
        EXPECT_EQ(readFile(folder() + "/blocker"), "a regular file");
        // The failed open leaves nothing behind either: no folder, lock file or store beside the
        // blocker.
        EXPECT_EQ(listFolder(folder()), std::set<std::string>{"blocker"});
    }
}

}  // namespace
