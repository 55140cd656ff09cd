// One process at a time: the board's lock against other processes.
//
// Each child is forked before this process opens the board, so it shares no
// lock descriptor with us, and reports through a pipe. Children only make
// DVB_ calls and leave with _exit.

#include "BoardTest.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A child process that opens the board whenever it is told to, answers with
// the code, and closes the board again after a success.
class OpenerChild {
public:
    OpenerChild()
    {
        int commands[2];
        int answers[2];
        if (::pipe(commands) != 0 || ::pipe(answers) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(commands[1]);
            ::close(answers[0]);
            serve(commands[0], answers[1]);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        m_commands = commands[1];
        m_answers = answers[0];
    }
    OpenerChild(const OpenerChild&) = delete;
    OpenerChild& operator=(const OpenerChild&) = delete;
    ~OpenerChild()
    {
        if (m_pid > 0) {
            ::close(m_commands);  // end of commands: the child leaves
            ::close(m_answers);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool started() const { return m_pid > 0; }

    // DVB_OpenBoard's result in the child, or -1 when the child is gone.
    int tryOpen()
    {
        const char command = 'o';
        unsigned char code = 0;
        if (::write(m_commands, &command, 1) != 1 || ::read(m_answers, &code, 1) != 1)
            return -1;
        return code;
    }

private:
    [[noreturn]] static void serve(int commands, int answers)
    {
        char command = 0;
        while (::read(commands, &command, 1) == 1) {
            const DVBErrReturn code = DVB_OpenBoard(nullptr);
            if (code == DVB_OK)
                DVB_CloseBoard(nullptr);
            const auto byte = static_cast<unsigned char>(code);
            if (::write(answers, &byte, 1) != 1)
                break;
        }
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
};

// Runs body in a forked child and returns what it wrote into the pipe.
template <typename Body>
std::string inChild(Body body)
{
    int fds[2];
    // Close-on-exec: a program the child starts must not hold the pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string report = body();
        [[maybe_unused]] const ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(0);  // no close, no static destructors: only the kernel cleans up
    }
    ::close(fds[1]);
    std::string report;
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return report;
}

using BoardLockTest = BoardTest;

TEST_F(BoardLockTest, SecondProcessIsBusyUntilTheBoardCloses)
{
    OpenerChild other;
    ASSERT_TRUE(other.started());
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);

    EXPECT_EQ(other.tryOpen(), DVB_ERR_BUSY);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    EXPECT_EQ(other.tryOpen(), DVB_ERR_BUSY);

    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    EXPECT_EQ(other.tryOpen(), DVB_OK);
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_OK) << "the other process closed again";
}

TEST_F(BoardLockTest, ExitOfTheHolderReleasesTheLock)
{
    const std::string report = inChild([] { return std::to_string(DVB_OpenBoard(nullptr)); });

    ASSERT_EQ(report, "0");
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
}

TEST_F(BoardLockTest, ProgramStartedByTheHolderDoesNotKeepTheLock)
{
    // The child opens the board, starts a long-running program and exits
    // without closing; that program must not have inherited the lock.
    const std::string report = inChild([] {
        if (DVB_OpenBoard(nullptr) != DVB_OK)
            return std::string("open failed");
        pid_t sleeper = 0;
        char name[] = "sleep";
        char seconds[] = "30";
        char* argv[] = {name, seconds, nullptr};
        if (::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ) != 0)
            return std::string("spawn failed");
        return std::to_string(sleeper);
    });
    const pid_t sleeper = static_cast<pid_t>(std::atoi(report.c_str()));
    ASSERT_GT(sleeper, 0) << report;

    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    ::kill(sleeper, SIGKILL);
}

}  // namespace
