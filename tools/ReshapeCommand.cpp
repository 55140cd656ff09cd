#include "tools/ReshapeCommand.h"

#include "tools/ChannelNumber.h"

#include <array>
#include <string>
#include <utility>

const OptionSyntax kDryRunOption = {"dry-run", 0, OptionValue::None, "", "print what would change, save nothing"};
const OptionSyntax kFromOption = {"from", 0, OptionValue::Required, "N", "the first number (default 1)"};
const OptionSyntax kStepOption = {"step", 0, OptionValue::Required, "S", "the step between numbers (default 1)"};

namespace {

// Records read from the board at a time while the list is read for planning.
constexpr std::size_t kPlanBatch = 4096;

}  // namespace

std::span<const ExitStatusDescription> ReshapeCommand::exitStatuses() const noexcept
{
    return kReshapeExitStatuses;
}

ExitStatus ReshapeCommand::readNumbering(
    const ParsedArguments& line, std::string_view subcommand, const ToolContext& ctx, Numbering& numbering)
{
    for (auto [name, target] : {std::pair{"from", &numbering.first}, std::pair{"step", &numbering.step}}) {
        std::optional<std::string_view> text = line.value(name);
        if (!text)
            continue;
        std::optional<int> value = parseChannelNumber(*text);
        if (!value)
            return ctx.usageError(
                subcommand, "--" + std::string(name) + " needs a number from 1 up, not '" + std::string(*text) + "'");
        *target = *value;
    }
    return ExitStatus::Ok;
}

ExitStatus ReshapeCommand::completeFindings(BoardSession& session)
{
    (void)session;
    return ExitStatus::Ok;
}

void ReshapeCommand::printFindings(std::ostream& out) const
{
    (void)out;
}

ExitStatus ReshapeCommand::readPlanList(BoardSession& session, bool names, std::vector<PlanEntry>& list)
{
    // A batch of whole records at a time, each kept as the little the plans
    // need: the tool never holds the whole list as records.
    list.clear();
    list.reserve(static_cast<std::size_t>(session.count()));
    std::vector<TunProgDataTag> batch;
    for (int after = 0;;) {
        if (ExitStatus status = session.readBatch(
                after, kPlanBatch, batch, names ? BoardSession::Names::Read : BoardSession::Names::Skipped);
            status != ExitStatus::Ok)
            return status;
        if (batch.empty())
            return ExitStatus::Ok;
        for (const TunProgDataTag& record : batch)
            list.push_back(PlanEntry::of(record));
        after = batch.back().nChannel;
    }
}

ExitStatus ReshapeCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    if (ExitStatus status = readArguments(line, ctx); status != ExitStatus::Ok)
        return status;
    const bool dryRun = line.has("dry-run");

    ReshapePlan planned;
    {
        BoardSession session(ctx);
        // A dry run, or a subcommand that only reports, only reads: it
        // creates nothing, not even the lock file.
        const bool reads = dryRun || !mayChange();
        if (ExitStatus status
            = session.open(BoardSession::Load::Yes, reads ? BoardSession::Access::Read : BoardSession::Access::Write);
            status != ExitStatus::Ok)
            return status;
        std::vector<PlanEntry> list;
        const bool names = dryRun || plansByName();
        if (ExitStatus status = readPlanList(session, names, list); status != ExitStatus::Ok)
            return status;
        PlanOutcome outcome = plan(list);
        if (outcome.refused() && !names) {
            // A refusal names the entry at fault: plan again, with the names.
            if (ExitStatus status = readPlanList(session, true, list); status != ExitStatus::Ok)
                return status;
            outcome = plan(list);
        }
        if (outcome.refused())
            return ctx.fail(ExitStatus::Refused, outcome.refusal + "; nothing was changed");
        if (!names) {
            if (ExitStatus status = completeFindings(session); status != ExitStatus::Ok)
                return status;
        }
        planned = ReshapePlan::fromNumbers(std::move(list), outcome.numbers);
        if (!dryRun && !planned.changesNothing()) {
            if (ExitStatus status = session.renumber(planned.channels(), planned.newChannels());
                status != ExitStatus::Ok)
                return status;
            if (ExitStatus status = session.save(); status != ExitStatus::Ok)
                return status;
        }
    }  // the board is closed before the output, which may block on a pipe

    const ReshapePlan& plan = planned;
    printFindings(ctx.out());
    if (!mayChange())
        return ExitStatus::Ok;
    if (!dryRun) {
        ctx.out() << plan.summary(ReshapePlan::Tense::Done) << '\n';
        return ExitStatus::Ok;
    }
    plan.printChanges(ctx.out());
    ctx.out() << plan.summary(ReshapePlan::Tense::DryRun) << " (dry run: nothing saved)\n";
    return ExitStatus::Ok;
}
