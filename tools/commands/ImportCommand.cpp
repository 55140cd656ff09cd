/*
 * Reads a channel file and adds its entries to the store's list, or puts them in place of it,
 * saving only when no step has failed. run turns the options into an ImportPlan and reads the
 * file; importInput then renumbers if asked, checks the numbers within the file, opens the board,
 * checks them against the loaded list, changes that list and saves. The order matters: problems of
 * the file alone are found before the board is opened, and nothing before save touches the stored
 * list. Entries and their line numbers run in parallel by index, which is how messages find the
 * right line.
 */
#include "tools/commands/ImportCommand.h"

#include "tools/BoardSession.h"
#include "tools/ChannelInput.h"
#include "tools/ChannelNumber.h"
#include "tools/EntryText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <string>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    formatOptionSyntax(),
    {"replace", 0, OptionValue::None, "", "the file's entries replace the whole list (not read first)"},
    {"renumber-from", 0, OptionValue::Required, "N", "number the file's entries N, N+1, ... in file order"},
    {"dry-run", 0, OptionValue::None, "", "check and report everything, save nothing"},
});

const std::string kDescription = "Reads a channel file (in one of the formats below, judged by the\n"
                                 "content unless --format names it) and adds its entries to the store\n"
                                 "under their channel numbers: VDR's positions with their \":@N\"\n"
                                 "settings, 1, 2, 3 ... for the others. '-' reads standard input. A\n"
                                 "channel number already in the list is an error naming both entries,\n"
                                 "unless --replace or --renumber-from N.\n"
                                 "\n"
                                 "All or nothing: on any error nothing is saved and the store stays as it\n"
                                 "was. Where the file holds more than an entry can (several audio PIDs,\n"
                                 "CA IDs), the first value is kept and the loss reported with counts:\n"
                                 "  imported 1421 entries as 1 ... 1421; kept the first of several audio PIDs on 312\n"
                                 "\n"
    + channelFormatsHelp("Formats:");

const SubcommandSyntax kSyntax = {
    "import",
    "import [--format F] [--replace | --renumber-from N] [--dry-run] FILE|-",
    "add the entries of a channel file to the store, all or nothing",
    kDescription,
    kOptions,
    "FILE|-",
    1,
    1,
    OperandKind::File,
};

enum class ImportMode {
    Add,       // the file's numbers, each of which must be free
    Replace,   // the file's entries replace the whole list
    Renumber,  // the file's entries numbered from a given number on, each free
};

enum class DryRun { No, Yes };

struct ImportPlan {
    ImportMode mode = ImportMode::Add;
    int renumberFrom = 1;  // for ImportMode::Renumber
    DryRun dryRun = DryRun::No;
};

// Problems printed in full by ProblemLog; the rest are only counted.
constexpr std::size_t kShownProblems = 20;

std::string quoted(const CString& name)
{
    return "\"" + EntryText::escapedName(name.view()) + "\"";
}

std::string entries(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// Prints "NAME:LINE: message" for the first problems and a count for the rest.
class ProblemLog {
public:
    ProblemLog(const ToolContext& ctx, const std::string& name) : m_ctx(ctx), m_name(name) {}
    void add(std::size_t line, const std::string& message)
    {
        // The count rises for problems that are not printed too, so count() is exact and finish
        // can work out the remainder: 23 problems give 20 lines and "and 3 more".
        if (m_count++ < kShownProblems)
            m_ctx.err() << m_name << ':' << line << ": " << message << '\n';
    }
    std::size_t count() const { return m_count; }
    ExitStatus finish(std::string_view hint = {}) const
    {
        if (m_count > kShownProblems)
            m_ctx.err() << m_name << ": and " << m_count - kShownProblems << " more\n";
        return m_ctx.fail(ExitStatus::Refused, "nothing was imported" + std::string(hint));
    }

private:
    // Both members are references, so the context and the name must outlive the log.
    const ToolContext& m_ctx;
    const std::string& m_name;
    std::size_t m_count = 0;
};

// --renumber-from N: the file's entries numbered N, N+1, ... in file order.
ExitStatus renumberEntries(std::vector<TunProgDataTag>& list, int from, const ToolContext& ctx)
{
    // Comparing with the room left avoids an int overflow in the sum. From INT_MAX - 1, two
    // entries pass (1 > 1 is false) and the last gets INT_MAX, while three are refused (2 > 1).
    // The subtraction needs a list with at least one entry, which importInput makes sure of first.
    if (list.size() - 1 > static_cast<std::size_t>(INT_MAX - from))
        return ctx.fail(ExitStatus::Refused,
            "--renumber-from " + std::to_string(from) + ": " + entries(list.size())
                + " would run past the largest number");
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].nChannel = from + static_cast<int>(i);
    return ExitStatus::Ok;
}

// A number below 1 or twice in the file: both lines named.
void checkFileNumbers(const ChannelInput& input, ProblemLog& problems)
{
    const std::vector<TunProgDataTag>& list = input.result.entries;
    const std::vector<std::size_t>& lines = input.result.lines;
    // Indices are sorted rather than records, so the entries keep their file order and still match
    // their lines.
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!std::ranges::is_sorted(list, {}, &TunProgDataTag::nChannel))  // a file nearly always is
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return list[i].nChannel; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TunProgDataTag& entry = list[order[k]];
        // Tested before the comparison with the neighbour, so two entries numbered 0 are each
        // reported as too low and not as a repeat.
        if (entry.nChannel < 1) {
            problems.add(lines[order[k]], "channel " + std::to_string(entry.nChannel) + ": numbers start at 1");
        } else if (k > 0 && list[order[k - 1]].nChannel == entry.nChannel) {
            problems.add(lines[order[k]],
                "channel " + std::to_string(entry.nChannel) + " " + quoted(entry.strName) + " is also line "
                    + std::to_string(lines[order[k - 1]]) + "'s " + quoted(list[order[k - 1]].strName));
        }
    }
}

// A number of the file already in the loaded list: both entries named.
void checkFreeInList(const ChannelInput& input, ProblemLog& problems)
{
    const std::vector<TunProgDataTag>& list = input.result.entries;
    TunProgDataTag existing;
    for (std::size_t i = 0; i < list.size(); ++i) {
        int size = kTunProgDataSize;
        // Asks the board library directly, so the session must already have loaded the list. Any
        // status but DVB_OK is taken to mean that the number is free.
        if (DVB_GetDBProgData(list[i].nChannel, size, &existing) != DVB_OK)
            continue;
        problems.add(input.result.lines[i],
            "channel " + std::to_string(list[i].nChannel) + " " + quoted(list[i].strName)
                + " is already in the list as " + quoted(existing.strName));
    }
}

// "1421 entries as 1 ... 1421, replacing the 12 entries of the list; kept ..."
std::string importReport(const ChannelInput& input, ImportMode mode, int before)
{
    const std::vector<TunProgDataTag>& list = input.result.entries;
    // By iterator: minmax by value would copy every new highest record, name and all.
    const auto [lowest, highest] = std::ranges::minmax_element(list, {}, &TunProgDataTag::nChannel);
    // Dereferencing the iterators needs at least one entry. The two numbers are only the ends:
    // entries 1 and 5 read "2 entries as 1 ... 5", gap or not.
    std::string report = entries(list.size()) + " as " + std::to_string(lowest->nChannel);
    if (highest->nChannel != lowest->nChannel)
        report += " ... " + std::to_string(highest->nChannel);
    if (mode == ImportMode::Replace && before > 0)
        report += ", replacing the " + entries(static_cast<std::size_t>(before)) + " of the list";
    if (std::string losses = describeLosses(input.result.losses); !losses.empty())
        report += "; " + losses;
    return report;
}

// The import after the file has been read: checks, changes the list in the
// board library, saves (unless a dry run) and reports.
ExitStatus importInput(ChannelInput& input, const ImportPlan& plan, const ToolContext& ctx)
{
    std::vector<TunProgDataTag>& list = input.result.entries;
    // Refused here because --replace with an empty file would otherwise leave an empty list, and
    // because renumberEntries and importReport need an entry to work on.
    if (list.empty())
        return ctx.fail(ExitStatus::Refused, input.name + ": no channels to import");
    // Runs before the number checks, so repeated or too low numbers in the file do not matter once
    // they have been overwritten.
    if (plan.mode == ImportMode::Renumber) {
        if (ExitStatus status = renumberEntries(list, plan.renumberFrom, ctx); status != ExitStatus::Ok)
            return status;
    }

    // One log serves both checks, but the second starts only if the first found nothing, so the
    // limit on printed lines is never shared between them.
    ProblemLog problems(ctx, input.name);
    checkFileNumbers(input, problems);
    if (problems.count() > 0)
        return problems.finish();

    // --replace never reads the old list: the board is only opened, and the
    // file's entries become the list in one call.
    BoardSession session(ctx);
    const bool replace = plan.mode == ImportMode::Replace;
    // A dry run never saves, so it asks for read access only.
    const BoardSession::Access access
        = plan.dryRun == DryRun::Yes ? BoardSession::Access::Read : BoardSession::Access::Write;
    if (ExitStatus status = session.open(replace ? BoardSession::Load::No : BoardSession::Load::Yes, access);
        status != ExitStatus::Ok)
        return status;
    // With --replace the old list is not loaded and there is no count yet, hence the 0. The
    // variable is handed to replaceWhole and read again by importReport, so the report has to be
    // made after the change.
    int before = replace ? 0 : session.count();

    if (!replace) {
        checkFreeInList(input, problems);
        if (problems.count() > 0)
            return problems.finish(
                " (--replace replaces the list; --renumber-from N numbers the file's entries from N)");
    }

    // Done in a dry run as well, so that an entry refused at this step shows up there too; only
    // the save is left out.
    ExitStatus changed = replace ? session.replaceWhole(list, before) : session.add(list);
    if (changed != ExitStatus::Ok)
        return changed;

    const std::string report = importReport(input, plan.mode, before);
    if (plan.dryRun == DryRun::Yes) {
        ctx.out() << "would import " << report << " (dry run: nothing saved)\n";
        return ExitStatus::Ok;
    }
    // The success line comes after this, so "imported" is printed only once the save has returned
    // ExitStatus::Ok.
    if (ExitStatus status = session.save(); status != ExitStatus::Ok)
        return status;
    ctx.out() << "imported " << report << '\n';
    return ExitStatus::Ok;
}

}  // namespace

const SubcommandSyntax& ImportCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ImportCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    ImportPlan plan;
    std::optional<ChannelFormat> format;
    if (!formatOption(line, kSyntax.name, ctx, format))
        return ExitStatus::Usage;
    // Needed before the mode is set: below, --renumber-from would silently overwrite the mode
    // chosen by --replace.
    if (line.has("replace") && line.has("renumber-from"))
        return ctx.usageError(kSyntax.name, "--replace and --renumber-from exclude each other");
    if (line.has("replace"))
        plan.mode = ImportMode::Replace;
    if (std::optional<std::string_view> from = line.value("renumber-from")) {
        std::optional<int> number = parseChannelNumber(*from);
        if (!number)
            return ctx.usageError(
                kSyntax.name, "--renumber-from needs a channel number from 1 up, not '" + std::string(*from) + "'");
        plan.mode = ImportMode::Renumber;
        plan.renumberFrom = *number;
    }
    if (line.has("dry-run"))
        plan.dryRun = DryRun::Yes;

    ChannelInput input;
    if (ExitStatus status
        = readChannelInput(line.operands().front(), format, ctx, ctx.err(), ErrorLimit::First20, input);
        status != ExitStatus::Ok) {
        // Only a refused file gets the closing line that nothing was imported; other failures
        // return their status without it. The result of fail is not needed, since status already
        // holds the same value.
        if (status == ExitStatus::Refused)
            ctx.fail(status, "nothing was imported");
        return status;
    }
    return importInput(input, plan, ctx);
}
