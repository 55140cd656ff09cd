// What "open a regular file for reading" refuses before a byte is read, and
// that reading stops at the caller's ceiling however the bytes come.

#include "SysTest.h"

#include "platform/sys/RegularFile.h"

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Problem = FileError::Problem;
using Step = FileError::Step;
using Links = RegularFile::Links;

// In bytes. Sizes of one below, exactly and one above it are tried, since a file of exactly the
// ceiling is still allowed.
constexpr std::size_t kCeiling = 1000;

class RegularFileTest : public SysTest {};

// One path to open and what must come of it. step is compared only for rows with a problem, so its
// value in the opened rows has no effect.
struct OpenRow {
    const char* description;
    // Puts something at `path` (in the test's folder) and returns the path
    // to open; "" when this machine cannot make it.
    std::string (*make)(const std::string& path);
    Links links;
    std::optional<Problem> problem;  // nullopt: opened
    Step step;
};

// Makes a file of the given size without writing any data: ftruncate extends it with a hole that
// reads as zeros. Returns "" when either step fails, which the test reports as "cannot make it
// here".
std::string regular(const std::string& path, std::size_t size)
{
    const int fd = ::creat(path.c_str(), 0600);
    const bool made = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (fd >= 0)
        ::close(fd);
    return made ? path : std::string();
}

// The real file is 10 bytes, well within the ceiling, so only the choice of Links decides whether
// the link opens.
std::string linkTo(const std::string& path)
{
    const std::string real = path + ".real";
    return regular(real, 10).empty() || ::symlink(real.c_str(), path.c_str()) != 0 ? std::string() : path;
}

TEST_F(RegularFileTest, OpenRefusesWhatIsNotAWholeRegularFileWithinTheCeiling)
{
    // A missing file and a refused link fail in the Open step, while a wrong kind or size is found
    // in the Look step. The row "nothing" returns its path without making anything there.
    const OpenRow rows[] = {
        {"a regular file", [](const std::string& path) { return regular(path, 10); }, Links::Refuse, std::nullopt,
            Step::Open},
        {"a file of exactly the ceiling", [](const std::string& path) { return regular(path, kCeiling); },
            Links::Refuse, std::nullopt, Step::Open},
        {"a sparse file one byte above the ceiling",
            [](const std::string& path) { return regular(path, kCeiling + 1); }, Links::Refuse, Problem::TooLarge,
            Step::Look},
        {"nothing", [](const std::string& path) { return path; }, Links::Follow, Problem::System, Step::Open},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 ? path : std::string(); },
            Links::Follow, Problem::Folder, Step::Look},
        {"a FIFO without a writer (an open that waits would hang)",
            [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string(); },
            Links::Follow, Problem::NotRegular, Step::Look},
        {"a character device that gives bytes without end", [](const std::string&) { return std::string("/dev/zero"); },
            Links::Follow, Problem::NotRegular, Step::Look},
        {"a link to a regular file, followed", linkTo, Links::Follow, std::nullopt, Step::Open},
        {"a link to a regular file, refused", linkTo, Links::Refuse, Problem::Link, Step::Open},
    };
    // Numbers the paths file0, file1 and so on, so no row meets what an earlier one made.
    int made = 0;
    for (const OpenRow& row : rows) {
        SCOPED_TRACE(row.description);
        const std::string path = row.make(at("file" + std::to_string(made++)));
        ASSERT_FALSE(path.empty()) << "cannot make it here";

        const FileResult<RegularFile::Opened> opened = RegularFile::open(path, row.links, kCeiling);

        // Must stop the test on a mismatch, because the lines below use the value or the error
        // according to what the row says.
        ASSERT_EQ(opened.ok(), !row.problem);
        if (opened) {
            EXPECT_TRUE(opened.value().fd.isOpen());
            continue;
        }
        EXPECT_EQ(opened.error().problem, *row.problem);
        EXPECT_EQ(opened.error().step, row.step);
        // missing() must single out the absent file from the other failures. The row is found by
        // its description, so the two texts have to stay the same.
        EXPECT_EQ(opened.error().missing(), std::string_view(row.description) == "nothing");
    }
}

TEST_F(RegularFileTest, ReadGivesTheWholeContentByteForByte)
{
    // Larger than one read, with every byte value in it.
    std::string content;
    // 7 and 256 share no factor, so each run of 256 bytes holds every value once: i = 36 gives
    // 252, and i = 37 gives 259 % 256 = 3.
    for (int i = 0; i < 300'000; ++i)
        content += static_cast<char>(i * 7 % 256);
    writeFile(target(), content);

    // Filled beforehand to show that read replaces the text and does not append to it. The ceiling
    // passed is exactly the content's size.
    std::string text = "what was there before";
    ASSERT_TRUE(RegularFile::read(target(), Links::Refuse, content.size(), text));

    EXPECT_EQ(text, content);
}

TEST_F(RegularFileTest, ReadAllOfAPipeStopsAboveTheCeiling)
{
    // A pipe has no size to look at first: the ceiling holds while reading.
    for (const std::size_t size : {kCeiling - 1, kCeiling, kCeiling + 1}) {
        SCOPED_TRACE(size);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::string written(size, 'p');
        // Nobody reads yet, so the write must fit into the pipe's buffer or it would block; at
        // most 1001 bytes do. Closing this end afterwards gives readAll its end of file.
        ASSERT_EQ(::write(ends[1], written.data(), written.size()), static_cast<ssize_t>(written.size()));
        ::close(ends[1]);
        std::string text;

        const FileResult<> read = RegularFile::readAll(ends[0], kCeiling, text);
        ::close(ends[0]);

        ASSERT_EQ(read.ok(), size <= kCeiling);
        if (read) {
            EXPECT_EQ(text, written);
        } else {
            // The Read step, not Look as for a file that is too large: the excess shows only once
            // the bytes arrive.
            EXPECT_EQ(read.error().step, Step::Read);
            EXPECT_EQ(read.error().problem, Problem::TooLarge);
        }
    }
}

}  // namespace
