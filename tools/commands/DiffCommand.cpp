/*
 * Compares two channel lists and prints how the second differs from the first. Each operand
 * becomes a ListSource, with defaults filling the places left open; both sources are then read
 * into full lists, and ListDiff compares and prints them. The exit status carries the answer, so
 * failures on the way, whatever their own status, are turned into kTrouble and cannot be taken for
 * a difference.
 */
#include "tools/commands/DiffCommand.h"

#include "tools/ChannelInput.h"
#include "tools/ListDiff.h"
#include "tools/ListSource.h"

#include <array>
#include <string>

namespace {

// diff's own statuses: 1 for a difference, 2 for any trouble.
constexpr ExitStatus kDiffer = ExitStatus::Refused;
// Shares its value with a usage error, so a bad command line and a list that cannot be read end
// with the same status.
constexpr ExitStatus kTrouble = ExitStatus::Usage;

const std::array kOptions = std::to_array<OptionSyntax>({formatOptionSyntax()});

// Has to stay above kSyntax, which is initialised from it: namespace-scope objects of one file
// that need run-time initialisation are built in the order they are defined.
const std::string kDescription = "Compares the list A with the list B and prints what changed from A to B,\n"
                                 "entry by entry and field by field with the dialog's labels:\n"
                                 "  changed 3  \"ZDF\"\n"
                                 "      Frequency: 11953000 -> 11954000\n"
                                 "  moved 7 -> 1  \"Das Erste\"\n"
                                 "  removed 5  \"Old\"\n"
                                 "  added 9  \"New\"\n"
                                 "An entry whose fields are all the same under another number is moved.\n"
                                 "Nothing is printed when the lists are the same.\n"
                                 "\n"
                                 "A and B are each one of:\n"
                                 "  store      the store (through the board library)\n"
                                 "  backup     the newest backup of the store; backup:N backup N, as\n"
                                 "             'backups' numbers them and 'restore N' takes them\n"
                                 "  FILE       a file in the store's format, or a channel file\n"
                                 "             ("
    + channelFormatNames(", ", ", ")
    + "; --format names the format of channel files)\n"
      "  -          a channel file on standard input\n"
      "Without B, B is the store; without either, A is the newest backup.\n"
      "A file called store or backup is named ./store, ./backup.\n";

const SubcommandSyntax kSyntax = {
    "diff",
    "diff [--format F] [A [B]]",
    "show what changed between two lists, entry by entry and field by field",
    kDescription,
    kOptions,
    "A B",
    0,
    2,
    OperandKind::List,
};

// clang-format off
constexpr std::array kExitStatuses = std::to_array<ExitStatusDescription>({
    {ExitStatus::Ok,    "the lists are the same"},
    {kDiffer,           "the lists differ"},
    {kTrouble,          "trouble: a usage error, a list that cannot be read (no such backup, a bad file, board busy)"},
});
// clang-format on

}  // namespace

const SubcommandSyntax& DiffCommand::syntax() const noexcept
{
    return kSyntax;
}

std::span<const ExitStatusDescription> DiffCommand::exitStatuses() const noexcept
{
    return kExitStatuses;
}

ExitStatus DiffCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    std::optional<ChannelFormat> format;
    if (!formatOption(line, kSyntax.name, ctx, format))
        return kTrouble;
    const std::vector<std::string_view>& operands = line.operands();
    // Standard input can be read to its end only once, so a second list from it would find nothing
    // left.
    if (operands.size() == 2 && operands[0] == "-" && operands[1] == "-")
        return ctx.usageError(kSyntax.name, "standard input can be only one of the two lists");

    // The defaults sit in the places of A and B, and operands overwrite them from the left. With
    // no operand the newest backup is compared with the store; with one, say old.conf, sources[0]
    // becomes that file and sources[1] stays the store. The limit of two operands in kSyntax keeps
    // the index inside the vector.
    std::vector<ListSource> sources = {ListSource::newestBackup(), ListSource::store()};
    for (std::size_t i = 0; i < operands.size(); ++i) {
        std::optional<ListSource> source = ListSource::fromOperand(operands[i]);
        if (!source)
            return ctx.usageError(
                kSyntax.name, "'" + std::string(operands[i]) + "': a backup is named backup or backup:N, N from 1 up");
        sources[i] = std::move(*source);
    }

    std::vector<TunProgDataTag> lists[2];
    for (std::size_t i = 0; i < 2; ++i) {
        // The status of the read is dropped on purpose: ExitStatus::Refused has the same value as
        // kDiffer, so passing it on would report a difference that was never looked for.
        if (ExitStatus status = sources[i].read(format, ctx, lists[i]); status != ExitStatus::Ok)
            return kTrouble;
    }
    const ListDiff diff = ListDiff::compare(lists[0], lists[1]);
    diff.print(ctx.out(), sources[0].displayName(), sources[1].displayName());
    return diff.same() ? ExitStatus::Ok : kDiffer;
}
