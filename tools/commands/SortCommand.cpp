/*
 * Orders the entries by one key and numbers them in that order. readArguments checks the key,
 * loads the collation module when the key is the name, and stores key, direction and numbering.
 * plan then computes the order with sortedOrder and passes it to ListEdit::renumber. exitStatuses
 * extends the table shared by the reshaping subcommands with the status for a module that cannot
 * be loaded.
 */
#include "tools/commands/SortCommand.h"

#include "tools/ListEdit.h"
#include "tools/NameCollator.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The names sortKeyFromName takes.
constexpr std::array<std::string_view, 4> kSortKeys = {"name", "frequency", "service", "system"};

const std::array kOptions = std::to_array<OptionSyntax>({
    {"by", 0, OptionValue::Required, "KEY", "name, frequency, service or system", kSortKeys},
    {"reverse", 0, OptionValue::None, "", "descending order (equal keys still keep their order)"},
    kFromOption,
    kStepOption,
    kDryRunOption,
});

const SubcommandSyntax kSyntax = {
    "sort",
    "sort --by name|frequency|service|system [--reverse] [--from N] [--step S] [--dry-run]",
    "sort the entries, then number them without gaps",
    "Sorts the entries, then numbers them N, N+S ... as 'renumber' does.\n"
    "  name       in the order of the user's language (LC_ALL, LC_COLLATE or\n"
    "             LANG, as ICU collates it), not byte order\n"
    "  frequency  the frequency, satellite kHz and other systems' Hz alike\n"
    "  service    the Service-ID\n"
    "  system     the Standard (the delivery system's number)\n"
    "The sort is stable: entries with equal keys keep their order.\n",
    kOptions,
    "",
    0,
    0,
};

// The reshaping subcommands' statuses and the one of --by name.
constexpr auto kExitStatuses = [] {
    // One slot more than the shared table: the copy fills all but the last, which back() then
    // sets. The finished array has static storage, so the span from exitStatuses stays valid.
    std::array<ExitStatusDescription, kReshapeExitStatuses.size() + 1> all{};
    std::ranges::copy(kReshapeExitStatuses, all.begin());
    all.back() = {ExitStatus::FileFailed,
        "--by name: the collation module (libqvcollate.so) cannot be loaded; nothing was changed"};
    return all;
}();

}  // namespace

std::span<const ExitStatusDescription> SortCommand::exitStatuses() const noexcept
{
    return kExitStatuses;
}

const SubcommandSyntax& SortCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus SortCommand::readArguments(const ParsedArguments& line, const ToolContext& ctx)
{
    std::optional<std::string_view> by = line.value("by");
    // There is no default key for the user: a missing --by is a usage error, even though m_key
    // starts as Name.
    if (!by)
        return ctx.usageError(kSyntax.name, "missing --by name|frequency|service|system");
    std::optional<SortKey> key = sortKeyFromName(*by);
    if (!key)
        return ctx.usageError(
            kSyntax.name, "unknown sort key '" + std::string(*by) + "' (name, frequency, service or system)");
    m_key = *key;
    // Before the board is opened: without the collation module nothing
    // could be sorted by name.
    if (std::string reason; m_key == SortKey::Name && !NameCollator::loadModule(reason))
        return ctx.fail(ExitStatus::FileFailed, "sort --by name: " + reason + "; nothing was changed");
    m_direction = line.has("reverse") ? SortDirection::Descending : SortDirection::Ascending;
    // Clears the numbering of any earlier call before the options are read into it.
    m_numbering = {};
    return readNumbering(line, kSyntax.name, ctx, m_numbering);
}

PlanOutcome SortCommand::plan(const std::vector<PlanEntry>& list)
{
    // The order holds positions in the list, which itself stays unsorted: the names C, A, B in
    // ascending order give 1, 2, 0. With --from 10 --step 5, A then gets 10, B 15 and C 20.
    const std::vector<std::size_t> order = sortedOrder(list, m_key, m_direction);
    return ListEdit::renumber(list, order, m_numbering.first, m_numbering.step);
}
