#pragma once
// The common run of the subcommands that reshape the list (delete, move,
// renumber, sort, duplicates): open the board and load the list, plan the
// whole change in memory (ReshapePlan), and, unless --dry-run, hand every
// new number to the board library in one call (DVB_RenumberDBProgData, so
// the records never travel back), then save once. The board is closed
// before anything is printed.
//
// All or nothing: a refusal found while planning stops before the list in
// memory is touched, a failing call afterwards makes BoardSession refuse the
// save, so the store stays byte for byte as it was. A plan that changes
// nothing is not saved either (no new backup of an unchanged list).
//
// --dry-run prints every change (`7 -> 1  "Das Erste"`, `5 deleted  "Old"`)
// and a summary ending "(dry run: nothing saved)"; otherwise the summary
// alone is printed ("deleted 2 entries, renumbered 3").

#include "tools/BoardSession.h"
#include "tools/PlanEntry.h"
#include "tools/ReshapePlan.h"
#include "tools/Subcommand.h"

#include <array>
#include <ostream>
#include <vector>

// Every reshaping subcommand takes it.
extern const OptionSyntax kDryRunOption;
// renumber and sort: the first number and the step, both from 1 up.
extern const OptionSyntax kFromOption;
extern const OptionSyntax kStepOption;

struct Numbering {
    int first = 1;
    int step = 1;
};

// The exit statuses every reshaping subcommand has; a subcommand with one
// of its own (sort --by name) lists these first.
// clang-format off
inline constexpr std::array kReshapeExitStatuses = std::to_array<ExitStatusDescription>({
    {ExitStatus::Ok,          "done (with --dry-run: it could be done), or there was nothing to change"},
    {ExitStatus::Refused,     "refused: no such channel, a number in use, a number past the largest; nothing was changed"},
    {ExitStatus::Usage,       "usage error: an unknown option, a missing, extra or malformed argument"},
    {ExitStatus::Busy,        "board busy: another program (the editor, another quorvel-store) has the board open"},
    {ExitStatus::StoreFailed, "the board library could not open, load or save the store; the store is as it was"},
});
// clang-format on

class ReshapeCommand : public Subcommand {
public:
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) final;
    std::span<const ExitStatusDescription> exitStatuses() const noexcept override;

protected:
    // Takes the options and operands in; a usage error is printed and its
    // status returned. Called before the board is opened.
    virtual ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) = 0;
    // The change to make on list (ascending channel order).
    virtual PlanOutcome plan(const std::vector<PlanEntry>& list) = 0;
    // Whether plan() needs the names (sorting by them); without --dry-run
    // the others are read without names, which on a long list saves as
    // much as the rest of the reading.
    virtual bool plansByName() const noexcept { return false; }
    // Called after plan() while the board is still open, when the names
    // were not read: fetches the entries whose names the findings print.
    virtual ExitStatus completeFindings(BoardSession& session);
    // Prints what planning found beyond the changes (the duplicate groups),
    // before them.
    virtual void printFindings(std::ostream& out) const;
    // False when this run only reports (duplicates without --remove): then
    // no summary of changes is printed.
    virtual bool mayChange() const noexcept { return true; }

    // The whole list (ascending channel order) for plan(), names only when
    // asked for.
    static ExitStatus readPlanList(BoardSession& session, bool names, std::vector<PlanEntry>& list);

    // --from and --step into numbering (1 and 1 when absent); a value that
    // is not a number from 1 up is a usage error.
    static ExitStatus readNumbering(
        const ParsedArguments& line, std::string_view subcommand, const ToolContext& ctx, Numbering& numbering);
};
