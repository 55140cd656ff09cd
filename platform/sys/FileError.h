#pragma once
// Why a file operation of platform/sys failed: the step that failed, what
// kind of problem it met, and errno where a system call reported it.
//
// The layer prints nothing: callers turn a FileError into their own words
// (the board library into its codes, quorvel-store into "PATH: why").

#include <cerrno>

struct FileError {
    enum class Step {
        Look,        // finding out what the path names (stat, lstat, fstat)
        Open,        // opening the file for reading
        Read,        // reading it
        CreateTemp,  // creating the temporary file beside the target
        SetOwner,    // giving it the old file's owner and group
        SetMode,     // giving it its permission bits
        Write,       // writing the new text to it
        Sync,        // flushing it to disk
        Close,       // closing it
        Hook,        // the caller's step before the swap (see AtomicReplace::Hook)
        SecondName,  // giving the old file a second name where there is no exchange
        Swap,        // exchanging or renaming the new file into the target's place
        SyncFolder,  // flushing the folder's entries to disk
    };
    enum class Problem {
        System,        // a system call failed: errno in `error`
        NotAFileName,  // the path is empty or ends in "/"
        Folder,        // the path names a folder
        Link,          // the path names a symbolic link, and links are refused
        NotRegular,    // the path names a FIFO, a device or a socket
        TooLarge,      // the file is above the caller's ceiling
        SourceFailed,  // the text to write stopped short (the caller's source said so)
    };

    Step step = Step::Look;
    Problem problem = Problem::System;
    int error = 0;  // errno for Problem::System, else 0

    // A failed system call at step, errno taken now.
    static FileError fromErrno(Step step) noexcept { return {step, Problem::System, errno}; }
    static FileError refused(Step step, Problem problem) noexcept { return {step, problem, 0}; }

    // Whether the path names nothing at all (ENOENT).
    bool missing() const noexcept { return problem == Problem::System && error == ENOENT; }
};
