#pragma once
// quorvel-store's dispatcher: the command's own --help and --version, finding
// the subcommand, parsing its arguments, its --help, then running it.
//
//   quorvel-store --help | -h          the command's help, exit 0
//   quorvel-store --version | -V       "quorvel-store 1.0", exit 0
//   quorvel-store help [SUBCOMMAND]    the same help texts
//   quorvel-store --completion SHELL   bash or zsh completion (tools/CompletionScript.h)
//   quorvel-store SUBCOMMAND [ARGS]    see tools/SubcommandTable.cpp
//
// A usage error (no or an unknown subcommand, a bad option, too few or too
// many operands) prints one line with a hint and returns ExitStatus::Usage.

#include "tools/ExitStatus.h"
#include "tools/Subcommand.h"
#include "tools/ToolContext.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

class StoreTool {
public:
    StoreTool();

    // args are the words after the program's name.
    ExitStatus run(std::span<const std::string_view> args, ToolContext& ctx);

private:
    Subcommand* find(std::string_view name) const noexcept;
    void printHelp(ToolContext& ctx) const;
    static void printSubcommandHelp(const Subcommand& command, ToolContext& ctx);
    ExitStatus runSubcommand(Subcommand& command, std::span<const std::string_view> args, ToolContext& ctx);

    std::vector<std::unique_ptr<Subcommand>> m_subcommands;
};
