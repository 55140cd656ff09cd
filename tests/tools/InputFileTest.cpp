// InputFile in-process: what "-" and a named file read, and the refusals
// that the import's table (ImportTest) does not reach.

#include "ToolTest.h"

#include "tools/InputFile.h"
#include "tools/ToolContext.h"

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class InputFileTest : public ToolTest {
protected:
    ExitStatus read(std::string_view operand, int inputFd, std::string& text)
    {
        const ToolContext ctx(m_out, m_err, inputFd);
        return InputFile::read(operand, ctx, text);
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(InputFileTest, ADashReadsAPipeToItsEnd)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const std::string sent(20'000, 'x');  // within the pipe's buffer: no writer thread needed
    ASSERT_EQ(::write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    ::close(ends[1]);
    std::string text = "left over";
    EXPECT_EQ(read("-", ends[0], text), ExitStatus::Ok) << m_err.str();
    ::close(ends[0]);
    EXPECT_EQ(text, sent);
}

struct NamedCase {
    const char* name;  // in the test's folder
    ExitStatus status;
    std::string_view why;  // after "quorvel-store: PATH: "; empty for none
};

TEST_F(InputFileTest, ANamedFileThroughALinkIsReadAndAnythingButARegularFileRefused)
{
    writeFile(path("list.conf"), "text\n");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("list.conf", path("link").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", path("fifo-link").c_str()), 0);
    // clang-format off
    const NamedCase cases[] = {
        {"link",      ExitStatus::Ok,         ""},
        {"fifo-link", ExitStatus::FileFailed, "not a regular file (use '-' to read a pipe or FIFO from standard input)"},
        {"missing",   ExitStatus::FileFailed, "No such file or directory"},
    };
    // clang-format on
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_err.str("");
        std::string text;
        EXPECT_EQ(read(path(c.name), -1, text), c.status);
        EXPECT_EQ(
            m_err.str(), c.why.empty() ? "" : "quorvel-store: " + path(c.name) + ": " + std::string(c.why) + "\n");
        if (c.status == ExitStatus::Ok) {
            EXPECT_EQ(text, "text\n");
        }
    }
}

}  // namespace
