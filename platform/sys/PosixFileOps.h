#pragma once
// FileOps on the real filesystem.

#include "platform/sys/FileOps.h"

class PosixFileOps : public FileOps {
public:
    int createTemp(std::string& templ) override;
    int setMode(int fd, mode_t mode) override;
    int setOwner(int fd, uid_t owner, gid_t group) override;
    ssize_t write(int fd, const char* data, std::size_t size) override;
    // sync_file_range(SYNC_FILE_RANGE_WRITE).
    void startWriteback(int fd, off_t offset, off_t size) override;
    int sync(int fd) override;
    int close(int fd) override;
    int link(const std::string& from, const std::string& to) override;
    int rename(const std::string& from, const std::string& to) override;
    int exchange(const std::string& first, const std::string& second) override;
    // A filesystem that cannot flush a folder (EINVAL) counts as flushed:
    // there is nothing more this program could do there.
    int syncFolder(const std::string& folder) override;
    int remove(const std::string& path) override;
};
