#pragma once
// One subcommand of quorvel-store: what its --help says and how it runs.
//
// A subcommand is one class (tools/commands/XxxCommand.h/.cpp) derived from this one
// and one row in tools/SubcommandTable.cpp. The dispatcher (StoreTool) parses
// the arguments against syntax().options, answers --help from syntax(), checks
// the number of operands, and only then calls run(), so run() sees a
// well-formed command line and checks only what the options mean together.

#include "tools/ExitStatus.h"
#include "tools/ParsedArguments.h"
#include "tools/ToolContext.h"

#include <cstddef>
#include <span>
#include <string_view>

// What the operands name, for shell completion.
enum class OperandKind {
    None,
    File,     // a file or '-'
    Channel,  // a channel number of the store
    Backup,   // a backup's number
    List,     // diff's lists: store, backup[:N] or a file
};

struct SubcommandSyntax {
    std::string_view name;         // "import"
    std::string_view synopsis;     // after "quorvel-store ": "import [--dry-run] FILE|-"
    std::string_view summary;      // one line in the command's --help
    std::string_view description;  // the subcommand's --help, lines ending in '\n'
    std::span<const OptionSyntax> options;
    std::string_view operandName;  // "FILE|-", in "missing FILE|-"
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    OperandKind operandKind = OperandKind::None;
};

class Subcommand {
public:
    Subcommand() = default;
    Subcommand(const Subcommand&) = delete;
    Subcommand& operator=(const Subcommand&) = delete;
    virtual ~Subcommand() = default;

    virtual const SubcommandSyntax& syntax() const noexcept = 0;
    // Prints what it did on ctx.out(), every problem on ctx.err(). May throw
    // std::bad_alloc only; the dispatcher reports it.
    virtual ExitStatus run(const ParsedArguments& line, ToolContext& ctx) = 0;
    // The exit statuses its --help lists: the command's common ones unless a
    // subcommand means something of its own by them (diff: 1 = differ).
    virtual std::span<const ExitStatusDescription> exitStatuses() const noexcept { return exitStatusDescriptions(); }
};
