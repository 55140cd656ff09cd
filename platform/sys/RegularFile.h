#pragma once
// Opening a file for reading that must be a regular file, so that reading it
// can neither hang nor run on without end, and reading all of it.
//
// open() opens the path read-only, close-on-exec, never as a controlling
// terminal, and without waiting (O_NONBLOCK: a FIFO without a writer cannot
// hang the open; on the regular file that is then required the flag changes
// nothing). With Links::Refuse a symbolic link as the last part of the path
// is not followed (O_NOFOLLOW) but refused. Then fstat decides, before a
// byte is read: a folder is Problem::Folder; a FIFO, a device or a socket
// Problem::NotRegular; a file above maxBytes Problem::TooLarge.
//
// readAll() reads any descriptor to its end (a pipe, a terminal, standard
// input as well as a file opened here), refusing more than maxBytes while it
// reads, since a file may grow after the look at its size.
//
// Errors of the system calls come as Problem::System with errno: a missing
// file is Step::Open with ENOENT (FileError::missing()).

#include "platform/sys/FileResult.h"
#include "platform/sys/UniqueFd.h"

#include <cstddef>
#include <string>

class RegularFile {
public:
    enum class Links { Follow, Refuse };

    struct Opened {
        UniqueFd fd;
        std::size_t size = 0;  // at the open; the file may change after it
    };

    // The file at path, checked as above. Errors: Step::Open (System, or
    // Link for a refused link), Step::Look (System, Folder, NotRegular,
    // TooLarge).
    static FileResult<Opened> open(const std::string& path, Links links, std::size_t maxBytes);

    // Replaces text with everything fd gives up to its end. expectedBytes
    // (may be 0) sizes text's storage up front. Errors: Step::Read (System,
    // or TooLarge once more than maxBytes came); text then holds what was
    // read. Throws std::bad_alloc.
    static FileResult<> readAll(int fd, std::size_t maxBytes, std::string& text, std::size_t expectedBytes = 0);

    // open, then readAll: the whole content of the file at path.
    static FileResult<> read(const std::string& path, Links links, std::size_t maxBytes, std::string& text);
};
