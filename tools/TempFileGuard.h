#pragma once
// The filesystem steps of one atomic write, with its temporary file removed
// when the process is stopped by SIGINT, SIGTERM or SIGHUP (Ctrl+C, a kill,
// a closed terminal): a FileOps that passes every step on to another and, as
// long as it lives, has those signals' handlers unlink the temporary file
// (and the old file's second name, where one is made) and then end the process by the signal's default action, as if
// there had been no handler. A signal that was ignored (nohup) stays ignored.
//
// The temporary file's name is recorded, in a buffer the handler can read,
// with the signals blocked while the file is created, so no signal falls
// between the file's creation and its name being known. SIGKILL cannot be
// caught: its leftovers are swept by the next write to the same target
// (sweepStale).
//
// One guard at a time per process (the handlers are the process's).

#include "platform/sys/FileOps.h"

#include <csignal>
#include <ctime>
#include <string>

class TempFileGuard : public FileOps {
public:
    explicit TempFileGuard(FileOps& inner);
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    TempFileGuard(TempFileGuard&&) = delete;
    TempFileGuard& operator=(TempFileGuard&&) = delete;
    // Forgets the temporary file and puts the old handlers back.
    ~TempFileGuard() override;

    int createTemp(std::string& templ) override;
    int setMode(int fd, mode_t mode) override { return m_inner.setMode(fd, mode); }
    int setOwner(int fd, uid_t owner, gid_t group) override { return m_inner.setOwner(fd, owner, group); }
    ssize_t write(int fd, const char* data, std::size_t size) override { return m_inner.write(fd, data, size); }
    void startWriteback(int fd, off_t offset, off_t size) override { m_inner.startWriteback(fd, offset, size); }
    int sync(int fd) override { return m_inner.sync(fd); }
    int close(int fd) override { return m_inner.close(fd); }
    // The only link a write makes is the old file's second name, which the
    // handlers remove too.
    int link(const std::string& from, const std::string& to) override;
    int rename(const std::string& from, const std::string& to) override { return m_inner.rename(from, to); }
    int exchange(const std::string& first, const std::string& second) override
    {
        return m_inner.exchange(first, second);
    }
    int syncFolder(const std::string& folder) override { return m_inner.syncFolder(folder); }
    int remove(const std::string& path) override { return m_inner.remove(path); }

    // Removes the temporary files an interrupted write to target left
    // beside it (".NAME.XXXXXX", XXXXXX six letters or digits, and the old
    // file's second name ".NAME.XXXXXX.old"): regular files of this
    // process's user last changed before startedAt. A file
    // of another user, or a newer one (another write may be under way), is
    // left alone. Returns how many were removed.
    static int sweepStale(const std::string& target, const struct timespec& startedAt);

private:
    FileOps& m_inner;
    struct sigaction m_old[3]{};
};
