// Entries a format cannot hold: each is an error at its channel number, the
// entries around it are still written (so that every error is found), and
// the losses count only the entries written.

#include "FormatsTestSupport.h"

#include <span>

namespace {

constexpr ChannelFormat kFormats[] = {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap};

// Satellite entries numbered 1, 2, 3 ..., every fourth DVB-S2.
std::vector<TunProgDataTag> sampleList(std::size_t count)
{
    std::vector<TunProgDataTag> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        TunProgDataTag& entry = entries[i];
        entry.nChannel = static_cast<int>(i + 1);
        entry.strName = "Programme " + std::to_string(i);
        entry.dwStandard = i % 4 == 3 ? SYS_DVBS2 : SYS_DVBS;
        entry.dwFrequency = 11'000'000 + static_cast<DWORD>(i) * 1000;
        entry.b22kHz = entry.dwFrequency >= kHighBandStartKHz;
        entry.bVerticalPos = i % 2 == 1 ? TRUE : FALSE;
        entry.byModulation = entry.dwStandard == SYS_DVBS2 ? PSK_8 : QPSK;
        entry.byFEC = FEC_3_4;
        entry.dwSymbolrate = 27'500'000;
        entry.wServiceID = entry.wProgNr = static_cast<WORD>(100 + i);
        entry.wVideoPID = static_cast<WORD>(200 + i);
        entry.wAudioPID = static_cast<WORD>(300 + i);
        entry.byProgType = kServiceTv;
    }
    return entries;
}

struct BrokenEntry {
    const char* what;
    void (*breakIt)(TunProgDataTag& entry);
    // Part of the error in VDR, dvbv5 and zap; nullptr where the format
    // holds the entry.
    const char* errors[3];
};

// clang-format off
const BrokenEntry kBroken[] = {
    {"a name with a line break", [](TunProgDataTag& e) { e.strName = "Two\nlines"; },
        {"line break", "line break", "line break"}},
    {"an empty name", [](TunProgDataTag& e) { e.strName = ""; },
        {"the name is empty", "the name is empty", nullptr}},
    {"a delivery system no format holds", [](TunProgDataTag& e) { e.dwStandard = 99; },
        {"delivery system", "delivery system", "delivery system"}},
    {"a channel below its predecessor", [](TunProgDataTag& e) { e.nChannel = 2; },
        {"channel numbers must ascend from 1", nullptr, nullptr}},
};
// clang-format on

TEST(WriteError, AnEntryThatCannotBeWrittenIsAnErrorAtItsChannelAndTheRestIsWritten)
{
    const std::vector<TunProgDataTag> good = sampleList(40);
    for (const BrokenEntry& broken : kBroken) {
        for (std::size_t f = 0; f < std::size(kFormats); ++f) {
            const ChannelFormat format = kFormats[f];
            SCOPED_TRACE(std::string(broken.what) + " in " + std::string(channelFormatName(format)));
            std::vector<TunProgDataTag> entries = good;
            broken.breakIt(entries[29]);
            const ChannelWriteResult result = writeChannelFile(entries, format);
            if (!broken.errors[f]) {
                EXPECT_TRUE(result.errors.empty()) << errorsText(result.errors);
                continue;
            }
            ASSERT_EQ(result.errors.size(), 1u) << errorsText(result.errors);
            EXPECT_EQ(result.errors[0].line, static_cast<std::size_t>(entries[29].nChannel));
            EXPECT_NE(result.errors[0].message.find(broken.errors[f]), std::string::npos) << result.errors[0].message;
            // The others are written, in order (the text is not exported,
            // so its numbers after the error do not matter).
            const ChannelReadResult back = readChannelFile(result.text, format);
            ASSERT_TRUE(back.errors.empty()) << errorsText(back.errors);
            ASSERT_EQ(back.entries.size(), good.size() - 1);
            for (std::size_t i = 0; i < back.entries.size(); ++i)
                EXPECT_EQ(back.entries[i].strName.view(), good[i < 29 ? i : i + 1].strName.view());
        }
    }
}

// In zap and dvbv5, which number their entries in file order, every entry
// after a failed one moves up a place and loses its number.
TEST(WriteError, EntriesAfterAFailedOneLoseTheirNumbersInFormatsThatCount)
{
    std::vector<TunProgDataTag> entries = sampleList(40);
    entries[29].strName = "Two\nlines";
    for (const ChannelFormat format : {ChannelFormat::Zap, ChannelFormat::Dvbv5}) {
        SCOPED_TRACE(channelFormatName(format));
        const ChannelWriteResult result = writeChannelFile(entries, format);
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0].line, 30u);
        const std::string what
            = "dropped channel numbers (" + std::string(channelFormatName(format)) + " numbers channels in file order)";
        std::size_t lost = 0;
        for (const ChannelLoss& loss : result.losses)
            lost += loss.what == what ? loss.entries : 0;
        EXPECT_EQ(lost, 10u);
    }
}

}  // namespace
