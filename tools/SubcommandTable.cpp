#include "tools/SubcommandTable.h"

#include "tools/BackupsCommand.h"
#include "tools/CheckCommand.h"
#include "tools/DeleteCommand.h"
#include "tools/DiffCommand.h"
#include "tools/DuplicatesCommand.h"
#include "tools/ExportCommand.h"
#include "tools/ImportCommand.h"
#include "tools/ListCommand.h"
#include "tools/MoveCommand.h"
#include "tools/RenumberCommand.h"
#include "tools/RestoreCommand.h"
#include "tools/ShowCommand.h"
#include "tools/SortCommand.h"

#include <array>

namespace {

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
