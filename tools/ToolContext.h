#pragma once
// What a run of quorvel-store talks to: its output and error streams and its
// standard input. The executable passes the process's own; benchmarks pass
// string streams.
//
// Every message on the error stream starts with "quorvel-store: " (or the
// subcommand's "quorvel-store import: "), one line each.

#include "tools/ExitStatus.h"

#include <ostream>
#include <string_view>

class ToolContext {
public:
    // inputFd is standard input, read by "-" arguments; it must outlive the run.
    ToolContext(std::ostream& out, std::ostream& err, int inputFd) noexcept : m_out(out), m_err(err), m_inputFd(inputFd)
    {}

    std::ostream& out() const noexcept { return m_out; }
    std::ostream& err() const noexcept { return m_err; }
    int inputFd() const noexcept { return m_inputFd; }

    // "quorvel-store: message" on the error stream; returns status, so that
    // a subcommand can write `return ctx.fail(ExitStatus::Refused, "...")`.
    ExitStatus fail(ExitStatus status, std::string_view message) const;
    // A warning line: "quorvel-store: warning: message".
    void warn(std::string_view message) const;
    // A usage error as one line with its hint, returning ExitStatus::Usage:
    // "quorvel-store import: message (try 'quorvel-store import --help')".
    // An empty subcommand names the command itself.
    ExitStatus usageError(std::string_view subcommand, std::string_view message) const;

private:
    std::ostream& m_out;
    std::ostream& m_err;
    int m_inputFd;
};
