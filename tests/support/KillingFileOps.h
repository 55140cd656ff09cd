#pragma once
// The real filesystem, killed by a signal (SIGKILL unless told) before its
// step number `killAt` (counting from 0): the crash tests run a save or a
// write in a child through it, for k = 0, 1, ... until the child runs to its
// end. Writes go out in small chunks, so a kill can fall between two chunks
// of one file.
// Links::None: every link fails with EPERM, as where there are no hard links.
// Exchange::No: the filesystem cannot swap two files in one step (EINVAL),
// so the old file gets a second name while the new one is renamed over it.

#include "platform/sys/PosixFileOps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>

enum class Links { Real, None };
enum class Exchange { Yes, No };

class KillingFileOps : public PosixFileOps {
public:
    explicit KillingFileOps(
        int killAt, Links links = Links::Real, int signal = SIGKILL, Exchange exchange = Exchange::Yes)
        : m_killAt(killAt),
          m_links(links),
          m_signal(signal),
          m_exchange(exchange)
    {}

    int createTemp(std::string& templ) override { return step(), PosixFileOps::createTemp(templ); }
    int setMode(int fd, mode_t mode) override { return step(), PosixFileOps::setMode(fd, mode); }
    ssize_t write(int fd, const char* data, std::size_t size) override
    {
        step();
        return PosixFileOps::write(fd, data, std::min<std::size_t>(size, 1024));
    }
    int sync(int fd) override { return step(), PosixFileOps::sync(fd); }
    int close(int fd) override { return step(), PosixFileOps::close(fd); }
    int link(const std::string& from, const std::string& to) override
    {
        step();
        if (m_links == Links::None) {
            errno = EPERM;
            return -1;
        }
        return PosixFileOps::link(from, to);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return step(), PosixFileOps::rename(from, to);
    }
    int exchange(const std::string& first, const std::string& second) override
    {
        step();
        if (m_exchange == Exchange::No) {
            errno = EINVAL;
            return -1;
        }
        return PosixFileOps::exchange(first, second);
    }
    int setOwner(int fd, uid_t owner, gid_t group) override { return step(), PosixFileOps::setOwner(fd, owner, group); }
    int syncFolder(const std::string& folder) override { return step(), PosixFileOps::syncFolder(folder); }
    int remove(const std::string& path) override { return step(), PosixFileOps::remove(path); }

private:
    void step()
    {
        if (m_steps++ == m_killAt)
            ::raise(m_signal);
    }

    int m_killAt;
    Links m_links;
    int m_signal;
    Exchange m_exchange;
    int m_steps = 0;
};
