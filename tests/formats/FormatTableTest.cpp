// The table of formats: one row a format, found by its name, claiming its
// own files; and every loss a conversion reports is one its row lists, so
// that the table says what each format cannot carry.

#include "FormatsTestSupport.h"

#include "formats/FormatTable.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Keeps the format table in step with the code around it. The first test ties each row to its
// enumerator, to the lookups by name and to detection. The loss tests send fixture entries and
// made-up entries through the readers and writers and pass the reported losses to expectListed,
// which accepts a loss only if the format's row or kDroppedFields has it. A new loss text
// therefore needs an entry in one of the two.
TEST(FormatTable, EveryRowIsFoundByItsNameAndClaimsItsFixture)
{
    // Indexed by row, so the files must stand in the order of the table.
    const char* const fixtures[] = {"channels.conf", "channels.dvbv5", "channels.zap"};
    // The loop uses the row's index on the array above, so a row without a fixture has to stop the
    // test here.
    ASSERT_EQ(channelFormatRows().size(), std::size(fixtures));
    for (std::size_t i = 0; i < channelFormatRows().size(); ++i) {
        const ChannelFormatRow& row = channelFormatRows()[i];
        SCOPED_TRACE(row.name);
        // The enumerator's value is the row's position in the table, so neither can be reordered
        // alone.
        EXPECT_EQ(static_cast<std::size_t>(row.format), i);
        // Compares addresses: the lookup has to return the table's own row, not an equal copy.
        EXPECT_EQ(&channelFormatRow(row.format), &row);
        EXPECT_EQ(channelFormatFromName(row.name), row.format);
        EXPECT_EQ(channelFormatName(row.format), row.name);
        EXPECT_FALSE(row.description.empty());
        // Names may hold only lower-case letters and digits; npos means that no other character
        // was found.
        EXPECT_EQ(row.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string_view::npos);
        EXPECT_EQ(detectChannelFormat(readFixture(fixtures[i])), row.format);
    }
    EXPECT_EQ(channelFormatNames("|", "|"), "vdr|dvbv5|zap");
    // The second separator goes before the last name only, which makes a list that reads as a
    // sentence.
    EXPECT_EQ(channelFormatNames(", ", " or "), "vdr, dvbv5 or zap");
    // Names are matched with their case, and a name that is not found gives an empty result.
    EXPECT_FALSE(channelFormatFromName("VDR"));
    EXPECT_FALSE(channelFormatFromName(""));
}

// A "[name]" line is dvbv5's even when it has the colons and fields of a
// VDR channel line.
TEST(FormatTable, ADvbv5NameLineWithVdrFieldsIsDvbv5)
{
    EXPECT_EQ(detectChannelFormat("[A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:0]\n\tFREQUENCY = 1\n"),
        ChannelFormat::Dvbv5);
    // The same with the eight fields of a szap line, and with no key line after it to help.
    EXPECT_EQ(detectChannelFormat("[A:11837:h:0:27500:101:102:1]\n"), ChannelFormat::Dvbv5);
}

// The record fields no format carries, which every writer may report.
const std::set<std::string> kDroppedFields = {
    "dropped the Extra-Info",
    "dropped the IP-Filter",
    "dropped the reserved words",
    "dropped the PMT-PID",
    "dropped the Data-PID",
    "dropped a Prog-Nr other than the Service-ID",
    "dropped a 22 kHz setting that the frequency does not imply",
    "dropped the polarisation of a non-satellite entry",
};

// Looks up the row of the format that reported the losses and goes through all of them, so one run
// names each text that is missing.
void expectListed(ChannelFormat format, const std::vector<ChannelLoss>& losses)
{
    const std::span<const std::string_view> listed = channelFormatRow(format).losses;
    for (const ChannelLoss& loss : losses) {
        EXPECT_TRUE(
            kDroppedFields.contains(loss.what) || std::find(listed.begin(), listed.end(), loss.what) != listed.end())
            << channelFormatName(format) << " reports \"" << loss.what << "\", which its row does not list";
    }
}

// Entries that lose something in every format: odd codes, numbers that do
// not fit a format's units, PIDs some formats lack.
std::vector<TunProgDataTag> lossyEntries()
{
    // Seven standards with four variants each make 28 entries. The variants switch single fields
    // on and off, so that a loss shows up next to entries without it.
    const DWORD standards[] = {SYS_DVBS, SYS_DVBS2, SYS_DVBC_ANNEX_A, SYS_DVBC_ANNEX_C, SYS_DVBT, SYS_DVBT2, SYS_ATSC};
    std::vector<TunProgDataTag> entries;
    int channel = 0;
    for (const DWORD standard : standards) {
        for (int variant = 0; variant < 4; ++variant) {
            TunProgDataTag entry;
            // The third variant skips two numbers, so the list starts 1, 2, 5, 6, 7 and its
            // numbering has gaps in each standard.
            channel += variant == 2 ? 3 : 1;
            entry.nChannel = channel;
            entry.strName = "E" + std::to_string(channel);
            entry.dwStandard = standard;
            // Neither value is round: 11'494'500 kHz is 11494.5 MHz and 538'000'500 Hz is 538000.5
            // kHz, so a format in whole MHz or whole kHz cannot hold it.
            entry.dwFrequency = standard == SYS_DVBS || standard == SYS_DVBS2 ? 11'494'500 : 538'000'500;
            // ATSC keeps its own modulation. Elsewhere the code is chosen without regard to the
            // standard, so 8PSK also turns up on cable and 64QAM on satellite.
            entry.byModulation = standard == SYS_ATSC ? VSB_8 : variant == 1 ? PSK_8 : QAM_64;
            entry.byFEC = variant == 3 ? FEC_AUTO : FEC_2_3;
            entry.dwSymbolrate = 22'000'500;
            entry.bVerticalPos = variant % 2;
            // The satellite frequency above lies below 11'700'000 kHz, where the tone is off, so
            // switching it on contradicts what the frequency implies.
            entry.b22kHz = variant == 2;
            entry.wVideoPID = static_cast<WORD>(variant == 0 ? 0 : 101);
            entry.wAudioPID = 102;
            entry.wTxtPID = 104;
            entry.wSubtitlingPID = 105;
            // Zero in the first variant and non-zero in the others, as with the extra info, the IP
            // filter and the reserved word below.
            entry.wPMTPID = static_cast<WORD>(variant);
            entry.wDataPID = static_cast<WORD>(variant);
            entry.wServiceID = 7;
            entry.wProgNr = static_cast<WORD>(variant == 1 ? 8 : 7);
            entry.byProgType = static_cast<BYTE>(variant == 3 ? 0x19 : 0x40);
            entry.dwExtraInfo = static_cast<DWORD>(variant);
            entry.byIPFilter = static_cast<BYTE>(variant);
            entry.dwReserved1 = static_cast<DWORD>(variant);
            entries.push_back(entry);
        }
    }
    return entries;
}

TEST(FormatTable, EveryLossReportedIsListedInTheFormatsRow)
{
    const std::pair<const char*, ChannelFormat> fixtures[]
        = {{"channels.conf", ChannelFormat::Vdr}, {"channels.dvbv5", ChannelFormat::Dvbv5},
            {"channels.zap", ChannelFormat::Zap}, {"malformed.conf", ChannelFormat::Vdr},
            {"malformed.dvbv5", ChannelFormat::Dvbv5}, {"malformed.zap", ChannelFormat::Zap}};
    for (const auto& [name, format] : fixtures) {
        // Losses of the read are checked against the source format's row, then those of each write
        // against the target's row. Reading a malformed file still gives its good entries, so they
        // are converted as well.
        const ChannelReadResult read = readChannelFile(readFixture(name), format);
        expectListed(format, read.losses);
        for (const ChannelFormatRow& to : channelFormatRows())
            expectListed(to.format, writeChannelFile(read.entries, to.format).losses);
    }
    // Fixture entries come from a reader and hold only what a format can express; these were never
    // in a file and reach losses that only a writer can report.
    for (const ChannelFormatRow& to : channelFormatRows())
        expectListed(to.format, writeChannelFile(lossyEntries(), to.format).losses);
}

}  // namespace
