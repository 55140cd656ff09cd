#pragma once
// The subcommands of quorvel-store, in the order --help lists them.

#include "tools/Subcommand.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<Subcommand>> makeSubcommands();
