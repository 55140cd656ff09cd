#pragma once
// quorvel-store's shell completion, written from the subcommand table that
// --help is made of (names, options, option values, operands), so the two
// cannot drift apart. `quorvel-store --completion bash|zsh` prints it; the
// build installs what it prints.
//
// The scripts complete the subcommands, each one's options, the values of
// an option with choices (--format, --by), file names for FILE operands and
// FILE values, and the store's channel numbers (show, delete, move) and
// backup numbers (restore) by running the command itself ("list --tsv",
// "backups"), silent when that fails.

#include "tools/Subcommand.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class Shell { Bash, Zsh };

// "bash", "zsh" <-> the shell; nullopt for any other name.
std::optional<Shell> shellFromName(std::string_view name);

// The whole script, ready to be sourced (bash) or put on $fpath as
// _quorvel-store (zsh).
std::string completionScript(Shell shell, std::span<const std::unique_ptr<Subcommand>> subcommands);
