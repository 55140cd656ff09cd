/*
 * Builds one object of each subcommand from a constant table of factory functions. makeSubcommands
 * calls the factories from first row to last, so the order of the rows is the order of the
 * returned vector, and the caller owns the objects. A new subcommand needs its include and a row
 * here.
 */
#include "tools/SubcommandTable.h"

#include "tools/commands/BackupsCommand.h"
#include "tools/commands/CheckCommand.h"
#include "tools/commands/DeleteCommand.h"
#include "tools/commands/DiffCommand.h"
#include "tools/commands/DuplicatesCommand.h"
#include "tools/commands/ExportCommand.h"
#include "tools/commands/ImportCommand.h"
#include "tools/commands/ListCommand.h"
#include "tools/commands/MoveCommand.h"
#include "tools/commands/RenumberCommand.h"
#include "tools/commands/RestoreCommand.h"
#include "tools/commands/ShowCommand.h"
#include "tools/commands/SortCommand.h"

#include <array>

namespace {

// Gives every command a factory of the same function type, so that pointers to them fit in one
// array.
template <class Command>
std::unique_ptr<Subcommand> make()
{
    return std::make_unique<Command>();
}

// One row a subcommand, in help order.
constexpr std::array kFactories = {
    &make<ListCommand>,
    &make<ShowCommand>,
    &make<ImportCommand>,
    &make<ExportCommand>,
    &make<CheckCommand>,
    &make<BackupsCommand>,
    &make<RestoreCommand>,
    &make<DeleteCommand>,
    &make<MoveCommand>,
    &make<RenumberCommand>,
    &make<SortCommand>,
    &make<DuplicatesCommand>,
    &make<DiffCommand>,
};

}  // namespace

std::vector<std::unique_ptr<Subcommand>> makeSubcommands()
{
    std::vector<std::unique_ptr<Subcommand>> all;
    all.reserve(kFactories.size());
    for (auto factory : kFactories)
        all.push_back(factory());
    return all;
}
