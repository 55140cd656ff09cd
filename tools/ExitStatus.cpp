/*
 * Pairs each exit status with the sentence that explains it and hands the table out as a span. The
 * table is a constant with static storage, so callers may keep the span; a status added to the
 * enum needs its row added here by hand.
 */
#include "tools/ExitStatus.h"

#include <array>

namespace {

// clang-format off
constexpr std::array kDescriptions = std::to_array<ExitStatusDescription>({
    {ExitStatus::Ok,          "done (check: no errors; warnings alone do not count)"},
    {ExitStatus::Refused,     "refused: errors in the input, a channel already in use, no such channel; nothing was changed"},
    {ExitStatus::Usage,       "usage error: an unknown subcommand or option, a missing or extra argument"},
    {ExitStatus::Busy,        "board busy: another program (the editor, another quorvel-store) has the board open"},
    {ExitStatus::StoreFailed, "the board library could not open, load or save the store (its code is printed)"},
    {ExitStatus::FileFailed,  "a file or standard input/output could not be read or written"},
});
// clang-format on

}  // namespace

std::span<const ExitStatusDescription> exitStatusDescriptions()
{
    return kDescriptions;
}
