/*
 * Prints one entry of the store as labelled lines. run parses the channel, reads the entry into a
 * local copy during a BoardSession, and leaves the session's scope before printEntry formats the
 * copy. printEntry pairs labels with texts, using the describe functions for coded fields and
 * number for plain ones.
 */
#include "tools/commands/ShowCommand.h"

#include "formats/FieldMeaning.h"
#include "tools/BoardSession.h"
#include "tools/ChannelNumber.h"
#include "tools/EntryText.h"

#include <string>

namespace {

const SubcommandSyntax kSyntax = {
    "show",
    "show CHANNEL",
    "show all fields of one entry with their meanings",
    "Shows the 24 fields of the entry CHANNEL, one a line, labelled as in the\n"
    "editor's dialog and in its order, with what the codes mean:\n"
    "  Modulation: 9 (8PSK)\n"
    "The dialog's \"Prog-Nr::\" label is shown with one colon.\n",
    {},
    "CHANNEL",
    1,
    1,
    OperandKind::Channel,
};

// Taking unsigned long widens the smaller fields, so a byte of 65 comes out as the digits 65 and
// not as the character A.
std::string number(unsigned long value)
{
    return std::to_string(value);
}

// Builds the texts first and then writes them in array order, so moving a line in the array moves
// it in the output. A field added to TunProgDataTag is not shown until it gets a line here. The
// frequency is described together with dwStandard because its unit depends on the delivery system:
// kHz for satellite, Hz for the others.
void printEntry(std::ostream& out, const TunProgDataTag& e)
{
    // The dialog's labels (res/EditorDialog.cpp) without their colons, in
    // its tab order.
    const std::pair<std::string_view, std::string> fields[] = {
        {"Channel", number(static_cast<unsigned long>(e.nChannel))},
        {"Name", EntryText::escapedName(e.strName.view())},
        {"Frequency", describeFrequency(e.dwFrequency, e.dwStandard)},
        {"Standard", describeStandard(e.dwStandard)},
        {"Extra-Info", number(e.dwExtraInfo)},
        {"Prog-Nr", number(e.wProgNr)},
        {"TS-ID", number(e.wTSID)},
        {"NW-ID", number(e.wNWID)},
        {"Service-ID", number(e.wServiceID)},
        {"Modulation", describeModulation(e.byModulation)},
        {"FEC outer/inner", describeCodeRate(e.byFEC)},
        {"22 kHz", describeTone(e.b22kHz)},
        {"Vertical Pos", describePolarisation(e.bVerticalPos)},
        {"Symbolrate", describeSymbolrate(e.dwSymbolrate)},
        {"Prog-Type", describeServiceType(e.byProgType)},
        {"Video-PID", number(e.wVideoPID)},
        {"Audio-PID", number(e.wAudioPID)},
        {"PMT-PID", number(e.wPMTPID)},
        {"Txt-PID", number(e.wTxtPID)},
        {"Subtitling-PID", number(e.wSubtitlingPID)},
        {"Data-PID", number(e.wDataPID)},
        {"IP-Filter", number(e.byIPFilter)},
        {"Reserved 1", number(e.dwReserved1)},
        {"Reserved 2", number(e.dwReserved2)},
    };
    for (const auto& [label, value] : fields)
        out << label << ": " << value << '\n';
}

}  // namespace

const SubcommandSyntax& ShowCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ShowCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    std::optional<int> channel = parseChannelNumber(line.operands().front());
    if (!channel)
        return ctx.usageError(
            kSyntax.name, "CHANNEL must be a number from 1 up, not '" + std::string(line.operands().front()) + "'");

    // Declared outside the block so that it outlives the session.
    TunProgDataTag entry;
    {
        // The block ends the session before anything is printed, so a slow reader of the output,
        // such as a pager, does not keep it alive. The early returns inside the block destroy it
        // as well.
        BoardSession session(ctx);
        if (ExitStatus status = session.open(); status != ExitStatus::Ok)
            return status;
        int size = kTunProgDataSize;
        DVBErrReturn code = DVB_GetDBProgData(*channel, size, &entry);
        // An unused channel number is a refusal, kept apart from the other read failures, which
        // end as StoreFailed.
        if (code == DVB_ERR_NO_SUCH_CHANNEL)
            return ctx.fail(ExitStatus::Refused, "no entry has channel " + std::to_string(*channel));
        if (code != DVB_OK)
            return ctx.fail(ExitStatus::StoreFailed,
                "cannot read channel " + std::to_string(*channel) + ": " + BoardSession::describe(code));
    }
    printEntry(ctx.out(), entry);
    return ExitStatus::Ok;
}
