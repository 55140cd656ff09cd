// Each format's fixture imports, exports and imports again to the same
// entries; what the files say lands in the right fields; losses are counted.

#include "FormatsTestSupport.h"
#include "formats/FieldMeaning.h"

#include <algorithm>

namespace {

// One row per fixture file. The count is written out by hand, so adding or removing a channel in a
// fixture means changing its row too.
struct Fixture {
    const char* file;
    ChannelFormat format;
    std::size_t entries;
};

class FixtureRoundTrip : public testing::TestWithParam<Fixture> {};

// Only the export has to be free of losses. The first import may drop things the entries have no
// field for, so the comparison is between entries, and between the two exported texts, but not
// with the fixture's own text.
TEST_P(FixtureRoundTrip, ImportExportImportGivesTheSameEntries)
{
    const Fixture fixture = GetParam();
    const ChannelReadResult first = readChannelFile(readFixture(fixture.file), fixture.format);
    ASSERT_TRUE(first.errors.empty()) << errorsText(first.errors);
    ASSERT_EQ(first.entries.size(), fixture.entries);
    // One source line number is kept for each entry, so the two lists have the same length.
    ASSERT_EQ(first.lines.size(), fixture.entries);

    const ChannelWriteResult written = writeChannelFile(first.entries, fixture.format);
    ASSERT_TRUE(written.errors.empty()) << errorsText(written.errors);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(written.losses.empty()) << written.losses.front().what;
    const ChannelReadResult second = readChannelFile(written.text, fixture.format);
    ASSERT_TRUE(second.errors.empty()) << errorsText(second.errors) << written.text;
    expectSameEntries(first.entries, second.entries);
    // And once more: the export of an export is the same text.
    EXPECT_EQ(writeChannelFile(second.entries, fixture.format).text, written.text);
}

// The format's name becomes the test's name suffix. GoogleTest needs these to be unique, so a
// second fixture of the same format needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(Formats, FixtureRoundTrip,
    testing::Values(Fixture{"channels.conf", ChannelFormat::Vdr, 28},
        Fixture{"channels.dvbv5", ChannelFormat::Dvbv5, 19}, Fixture{"channels.zap", ChannelFormat::Zap, 22}),
    [](const testing::TestParamInfo<Fixture>& param) { return std::string(channelFormatName(param.param.format)); });

// Finds the nth entry of that name, counting from 0. The && lowers nth only on a name match: with
// nth 1 the first match makes it 0 and the second is returned. The reference points into result,
// so result must outlive it. When nothing matches, the test is marked failed but goes on with an
// empty entry.
const TunProgDataTag& entryNamed(const ChannelReadResult& result, std::string_view name, std::size_t nth = 0)
{
    for (const TunProgDataTag& entry : result.entries) {
        if (entry.strName.view() == name && nth-- == 0)
            return entry;
    }
    static const TunProgDataTag none;
    ADD_FAILURE() << "no entry " << name;
    return none;
}

// The text must match exactly. A kind that was not reported counts as 0, so a reworded loss
// message shows up as a wrong count.
std::size_t lossCount(const ChannelReadResult& result, std::string_view what)
{
    for (const ChannelLoss& loss : result.losses) {
        if (loss.what == what)
            return loss.entries;
    }
    return 0;
}

TEST(VdrImport, FillsTheFieldsWithTheirMeanings)
{
    const ChannelReadResult result = readChannelFile(readFixture("channels.conf"), ChannelFormat::Vdr);
    ASSERT_TRUE(result.errors.empty()) << errorsText(result.errors);
    // Three entries share this name. The plain call takes the satellite one; nth 1 and 2 below
    // take the cable and the terrestrial one.
    const TunProgDataTag& hd = entryNamed(result, "Das Erste HD");
    EXPECT_EQ(hd.nChannel, 1);
    EXPECT_EQ(hd.dwStandard, DWORD(SYS_DVBS2));
    EXPECT_EQ(hd.dwFrequency, 11'494'000u);  // kHz
    EXPECT_EQ(hd.byModulation, PSK_8);
    EXPECT_EQ(hd.byFEC, FEC_2_3);
    // Symbols per second, while the file counts in thousands: 22000 there becomes 22,000,000 here.
    EXPECT_EQ(hd.dwSymbolrate, 22'000'000u);
    EXPECT_EQ(hd.bVerticalPos, 0);
    EXPECT_EQ(hd.b22kHz, 0);
    EXPECT_EQ(hd.byProgType, kServiceAdvancedHdTv);
    EXPECT_EQ(hd.wVideoPID, 5101);
    EXPECT_EQ(hd.wAudioPID, 5102);
    EXPECT_EQ(hd.wTxtPID, 5104);
    EXPECT_EQ(hd.wSubtitlingPID, 5105);
    // The file's single service id fills both wServiceID and wProgNr.
    EXPECT_EQ(hd.wServiceID, 10301);
    EXPECT_EQ(hd.wProgNr, 10301);
    EXPECT_EQ(hd.wNWID, 1);
    EXPECT_EQ(hd.wTSID, 1019);
    // A channels.conf line has no field for the PMT PID, so it stays 0.
    EXPECT_EQ(hd.wPMTPID, 0);

    const TunProgDataTag& zdf = entryNamed(result, "ZDF");
    EXPECT_EQ(zdf.b22kHz, 1);  // 11953 MHz: high band
    EXPECT_EQ(zdf.byProgType, kServiceTv);
    const TunProgDataTag& radio = entryNamed(result, "Bayern 1");
    EXPECT_EQ(radio.nChannel, 50);
    EXPECT_EQ(radio.byProgType, kServiceRadio);
    const TunProgDataTag& cable = entryNamed(result, "Das Erste HD", 1);
    EXPECT_EQ(cable.nChannel, 100);
    EXPECT_EQ(cable.dwStandard, DWORD(SYS_DVBC_ANNEX_A));
    EXPECT_EQ(cable.dwFrequency, 330'000'000u);  // Hz
    EXPECT_EQ(cable.byModulation, QAM_256);
    EXPECT_EQ(cable.byFEC, FEC_NONE);
    const TunProgDataTag& t2 = entryNamed(result, "Das Erste HD", 2);
    EXPECT_EQ(t2.nChannel, 200);
    EXPECT_EQ(t2.dwStandard, DWORD(SYS_DVBT2));
    EXPECT_EQ(t2.dwFrequency, 538'000'000u);
    // Terrestrial DVB is multi-carrier and has no symbol rate to fill in.
    EXPECT_EQ(t2.dwSymbolrate, 0u);
    EXPECT_EQ(t2.byProgType, kServiceHevcTv);
    // The colon in this name is also VDR's field separator. channels.conf writes it as "|" inside
    // a name, and the import has to turn it back.
    EXPECT_EQ(entryNamed(result, "Antenne Test:Kanal 5").byModulation, QAM_64);
    // Above the number of entries, 28, because the numbering in the file skips.
    EXPECT_EQ(result.entries.back().nChannel, 205);

    // These counts follow from the fixture's content and change with it.
    EXPECT_EQ(lossCount(result, "kept the first of several audio PIDs"), 12u);
    EXPECT_EQ(lossCount(result, "dropped the satellite position"), 15u);
    EXPECT_EQ(lossCount(result, "dropped the CA system ids"), 2u);
    EXPECT_EQ(lossCount(result, "dropped a bandwidth other than 8 MHz"), 1u);
    EXPECT_EQ(lossCount(result, "dropped group separators"), 4u);
}

TEST(VdrExport, WritesGroupNumbersWhereChannelNumbersSkip)
{
    std::vector<TunProgDataTag> entries(3);
    // 3 does not follow from the start at 1, so ":@3" is needed; 4 follows 3 and gets no line; 10
    // skips and needs ":@10".
    const int channels[] = {3, 4, 10};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].nChannel = channels[i];
        entries[i].strName = "C" + std::to_string(channels[i]);
        entries[i].dwStandard = SYS_DVBC_ANNEX_A;
        entries[i].dwFrequency = 330'000'000;
        entries[i].byModulation = QAM_256;
        entries[i].dwSymbolrate = 6'900'000;
        // The exported line has no field for the programme type, so the reader can only derive it
        // from the others. These entries have no PIDs at all.
        entries[i].byProgType = kServiceData;
    }
    const ChannelWriteResult written = writeChannelFile(entries, ChannelFormat::Vdr);
    ASSERT_TRUE(written.errors.empty()) << errorsText(written.errors);
    // Units shrink on the way out: 330,000,000 Hz is written as 330000 and 6,900,000 symbols per
    // second as 6900.
    EXPECT_EQ(written.text,
        ":@3\nC3:330000:C0M256:C:6900:0:0:0:0:0:0:0:0\nC4:330000:C0M256:C:6900:0:0:0:0:0:0:0:0\n"
        ":@10\nC10:330000:C0M256:C:6900:0:0:0:0:0:0:0:0\n");
    // Reading back shows that the ":@N" lines alone carry the gaps: 3, 4 and 10 must return, not
    // 1, 2 and 3.
    const ChannelReadResult back = readChannelFile(written.text, ChannelFormat::Vdr);
    expectSameEntries(entries, back.entries);
}

TEST(VdrImport, GroupNumbersBelowTheNextChannelChangeNothing)
{
    // After A, which is channel 1, the next number is 2. ":@1" lies below that and must not set
    // the count back, or B would become a second channel 1.
    const ChannelReadResult result = readChannelFile(
        "A:330:M256:C:6900:1:2:0:0:1:0:0:0\n:@1\nB:330:M256:C:6900:1:2:0:0:2:0:0:0\n", ChannelFormat::Vdr);
    ASSERT_TRUE(result.errors.empty()) << errorsText(result.errors);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[1].nChannel, 2);
    // 330 here and 330000 in the export test both come out as 330,000,000 Hz.
    EXPECT_EQ(result.entries[1].dwFrequency, 330'000'000u);  // MHz taken as VDR takes it
}

TEST(Export, ReportsEachDroppedFieldOncePerKindWithCounts)
{
    std::vector<TunProgDataTag> entries(3);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Numbers equal to the file order, so dvbv5, which counts its channels that way, has no
        // dropped numbers to report.
        entries[i].nChannel = static_cast<int>(i + 1);
        entries[i].strName = "E";
        entries[i].dwStandard = SYS_DVBS;
        // 10743.75 MHz, chosen so that rounding and cutting off differ: 10744 against 10743.
        entries[i].dwFrequency = 10'743'750;
        entries[i].byModulation = QPSK;
        entries[i].byFEC = FEC_AUTO;
        entries[i].byProgType = kServiceData;
    }
    // Two entries carry a PMT PID and one a Txt PID, which gives the counts 2 and 1 expected
    // below.
    entries[0].wPMTPID = 100;
    entries[1].wPMTPID = 101;
    entries[2].wTxtPID = 33;
    const ChannelWriteResult written = writeChannelFile(entries, ChannelFormat::Dvbv5);
    ASSERT_TRUE(written.errors.empty()) << errorsText(written.errors);
    std::vector<std::pair<std::string, std::size_t>> losses;
    for (const ChannelLoss& loss : written.losses)
        losses.emplace_back(loss.what, loss.entries);
    // Comparing the whole list also fixes the order of the kinds and rules out further losses.
    EXPECT_EQ(losses,
        (std::vector<std::pair<std::string, std::size_t>>{{"dropped the PMT-PID", 2}, {"dropped the Txt-PID", 1}}));

    const ChannelWriteResult vdr = writeChannelFile(entries, ChannelFormat::Vdr);
    EXPECT_NE(vdr.text.find(":10744:"), std::string::npos) << vdr.text;
    // Searched for rather than compared as a list, since the VDR export may report other losses of
    // the same entries.
    EXPECT_TRUE(std::any_of(vdr.losses.begin(), vdr.losses.end(), [](const ChannelLoss& loss) {
        return loss.what == "rounded satellite frequencies to whole MHz" && loss.entries == 3;
    }));
}

}  // namespace
