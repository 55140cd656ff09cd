/*
 * Finds entries that stand for the same service, prints them in groups and, with --remove, plans
 * the deletion of all but the first of each group. plan copies the members of each group into
 * m_groups, completeFindings then reads those copies again in full so that they have their names,
 * and printFindings writes them out. The steps depend on that order, since m_groups is the only
 * state the findings pass through. Without --remove the plan leaves the numbers as they are.
 */
#include "tools/commands/DuplicatesCommand.h"

#include "tools/DuplicateFinder.h"
#include "tools/EntryText.h"

#include <array>
#include <string>
#include <utility>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    {"remove", 0, OptionValue::None, "", "delete all but the lowest channel of each group"},
    kDryRunOption,
});

const SubcommandSyntax kSyntax = {
    "duplicates",
    "duplicates [--remove] [--dry-run]",
    "list the entries that are the same service; --remove keeps one of each",
    "Lists groups of entries that are the same service: the same NW-ID, TS-ID\n"
    "and Service-ID, or, where NW-ID and TS-ID are both 0, the same Standard,\n"
    "Frequency, polarisation and Service-ID. One group a paragraph:\n"
    "  NW-ID 1, TS-ID 1079, Service-ID 28006:\n"
    "    2  \"ZDF\"\n"
    "    14  \"ZDF HD\"\n"
    "--remove keeps the lowest channel of each group and deletes the others;\n"
    "the numbers of the rest do not change.\n",
    kOptions,
    "",
    0,
    0,
};

std::string describeIdentity(const PlanEntry& e)
{
    // Asks the finder which rule applies to the entry, so the heading shows the fields the entry
    // was matched by. Any nonzero bVerticalPos prints as 1.
    if (DuplicateFinder::identifiedByTuning(e))
        return "Standard " + std::to_string(e.dwStandard) + ", Frequency " + std::to_string(e.dwFrequency)
            + ", Vertical Pos " + (e.bVerticalPos != 0 ? "1" : "0") + ", Service-ID " + std::to_string(e.wServiceID);
    return "NW-ID " + std::to_string(e.wNWID) + ", TS-ID " + std::to_string(e.wTSID) + ", Service-ID "
        + std::to_string(e.wServiceID);
}

}  // namespace

const SubcommandSyntax& DuplicatesCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus DuplicatesCommand::readArguments(const ParsedArguments& line, const ToolContext& ctx)
{
    (void)ctx;
    m_remove = line.has("remove");
    return ExitStatus::Ok;
}

PlanOutcome DuplicatesCommand::plan(const std::vector<PlanEntry>& list)
{
    const std::vector<std::vector<std::size_t>> groups = DuplicateFinder::groups(list);
    m_groups.clear();
    // The finder's groups are indices into this call's list and mean nothing without it, so the
    // entries themselves are copied for the later steps.
    for (const std::vector<std::size_t>& group : groups) {
        m_groups.emplace_back();
        for (std::size_t i : group)
            m_groups.back().push_back(list[i]);
    }
    // One number for each entry, in list order, with 0 for an entry to delete. Channels 2, 14 and
    // 20 with the first two in one group give 2, 0, 20. Starting at k = 1 keeps the lowest channel
    // only as long as the finder puts it first in the group.
    std::vector<int> numbers(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        numbers[i] = list[i].nChannel;
    if (m_remove) {
        for (const std::vector<std::size_t>& group : groups) {
            for (std::size_t k = 1; k < group.size(); ++k)
                numbers[group[k]] = 0;
        }
    }
    return {std::move(numbers), {}};
}

ExitStatus DuplicatesCommand::completeFindings(BoardSession& session)
{
    // The list was read without names: the groups' entries are read whole.
    TunProgDataTag record;
    for (std::vector<PlanEntry>& group : m_groups) {
        for (PlanEntry& entry : group) {
            // Looks the entry up by the number it had when planned, so this must run while the
            // session's list still has the old numbers.
            if (ExitStatus status = session.get(entry.nChannel, record); status != ExitStatus::Ok)
                return status;
            entry = PlanEntry::of(record);
        }
    }
    return ExitStatus::Ok;
}

void DuplicatesCommand::printFindings(std::ostream& out) const
{
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const std::vector<PlanEntry>& group = m_groups[g];
        // front() relies on no group being empty. The heading taken from it holds for the whole
        // group, as its members share that identity.
        out << (g > 0 ? "\n" : "") << describeIdentity(group.front()) << ":\n";
        for (const PlanEntry& entry : group)
            out << "    " << entry.nChannel << "  \"" << EntryText::escapedName(entry.strName.view()) << "\"\n";
    }
    if (m_groups.empty())
        out << "no duplicates\n";
    else
        out << '\n' << m_groups.size() << (m_groups.size() == 1 ? " group" : " groups") << " of duplicates\n";
}
