#pragma once
// The exit statuses of quorvel-store. They are stable: scripts test them, and
// --help and the README list them from the table below.

#include <span>
#include <string_view>

enum class ExitStatus : int {
    Ok = 0,           // done; check found no errors (warnings alone are fine)
    Refused = 1,      // the input has errors or the request cannot be met; nothing changed
    Usage = 2,        // the command line is wrong
    Busy = 3,         // another program has the board open
    StoreFailed = 4,  // the board library could not open, load or save the store
    FileFailed = 5,   // a file or standard input/output could not be read or written
};

struct ExitStatusDescription {
    ExitStatus status;
    std::string_view meaning;
};

// Every status with its meaning, in order, for --help and the README.
std::span<const ExitStatusDescription> exitStatusDescriptions();

inline int exitCode(ExitStatus status)
{
    return static_cast<int>(status);
}
