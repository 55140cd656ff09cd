// The sliced, threaded writer against the one-pass writers: the same text
// byte for byte, the same errors, the same losses, for every fixture in every
// format, however the list is sliced and on however many threads; and an
// entry that cannot be written, anywhere in a later slice.

#include "formats/ParallelWriter.h"
#include "FormatsTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr ChannelFormat kFormats[] = {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap};

struct Slicing {
    std::size_t sliceEntries;
    unsigned threads;
};
// One entry a slice (every boundary a slice start), a few, and slices that
// leave a short last one; on the calling thread alone and on several.
constexpr Slicing kSlicings[] = {{1, 1}, {1, 4}, {2, 3}, {3, 8}, {5, 2}, {7, 4}};

std::string lossesText(const std::vector<ChannelLoss>& losses)
{
    std::string text;
    for (const ChannelLoss& loss : losses)
        text += std::to_string(loss.entries) + " " + loss.what + "\n";
    return text;
}

// The whole-text form equals the one-pass writer; the streaming form hands
// the same text in pieces when there are no errors, and the same errors and
// losses either way.
void expectLikeOnePass(std::span<const TunProgDataTag> entries, ChannelFormat format, Slicing slicing)
{
    SCOPED_TRACE(std::string(channelFormatName(format)) + ", slices of " + std::to_string(slicing.sliceEntries) + " on "
        + std::to_string(slicing.threads) + " threads");
    const ChannelWriteResult expected = ParallelWriter::writeOnePass(entries, format);
    const ParallelWriter writer(format, slicing.sliceEntries, slicing.threads);

    const ChannelWriteResult whole = writer.write(entries);
    EXPECT_EQ(whole.text, expected.text);
    EXPECT_EQ(errorsText(whole.errors), errorsText(expected.errors));
    EXPECT_EQ(lossesText(whole.losses), lossesText(expected.losses));

    std::string handed;
    std::size_t pieces = 0;
    const ChannelWriteResult streamed = writer.write(entries, [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        handed += piece;
        ++pieces;
        return true;
    });
    EXPECT_TRUE(streamed.text.empty());
    EXPECT_EQ(errorsText(streamed.errors), errorsText(expected.errors));
    EXPECT_EQ(lossesText(streamed.losses), lossesText(expected.losses));
    if (expected.errors.empty()) {
        EXPECT_EQ(handed, expected.text);
        if (entries.size() > slicing.sliceEntries) {
            EXPECT_GT(pieces, 1u);
        }
    }
}

// Every fixture file, by its name's ending; the entries of one that has
// bad lines too (those read around them), since the writer takes any list.
TEST(ParallelWriter, EveryFixtureInEveryFormatIsTheOnePassResult)
{
    std::size_t fixtures = 0;
    for (const auto& item : std::filesystem::directory_iterator(QUORVEL_FORMATS_DATA)) {
        const std::string name = item.path().filename().string();
        const std::string extension = item.path().extension().string();
        const std::optional<ChannelFormat> format = extension == ".conf" ? ChannelFormat::Vdr
            : extension == ".dvbv5"                                      ? ChannelFormat::Dvbv5
            : extension == ".zap"                                        ? ChannelFormat::Zap
                                                                         : std::optional<ChannelFormat>();
        if (!format)
            continue;
        SCOPED_TRACE(name);
        ++fixtures;
        const ChannelReadResult read = readChannelFile(readFixture(name), *format);
        ASSERT_FALSE(read.entries.empty());
        for (const ChannelFormat to : kFormats) {
            for (const Slicing slicing : kSlicings)
                expectLikeOnePass(read.entries, to, slicing);
        }
    }
    EXPECT_GE(fixtures, 3u);
}

// Satellite entries with gaps in their numbers (":@N" lines in VDR, the
// "dropped channel numbers" loss elsewhere) and losses that first appear
// in later slices.
std::vector<TunProgDataTag> sampleList(std::size_t count)
{
    std::vector<TunProgDataTag> entries(count);
    int channel = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TunProgDataTag& entry = entries[i];
        channel += i % 9 == 4 ? 5 : 1;
        entry.nChannel = channel;
        entry.strName = "Programme " + std::to_string(i);
        entry.dwStandard = i % 4 == 3 ? SYS_DVBS2 : SYS_DVBS;
        entry.dwFrequency = 11'000'000 + static_cast<DWORD>(i) * 1000 + (i % 11 == 10 ? 500 : 0);
        entry.b22kHz = entry.dwFrequency >= kHighBandStartKHz;
        entry.bVerticalPos = i % 2 == 1 ? TRUE : FALSE;
        entry.byModulation = entry.dwStandard == SYS_DVBS2 ? PSK_8 : QPSK;
        entry.byFEC = FEC_3_4;
        entry.dwSymbolrate = 27'500'000;
        entry.wServiceID = entry.wProgNr = static_cast<WORD>(100 + i);
        entry.wVideoPID = static_cast<WORD>(200 + i);
        entry.wAudioPID = static_cast<WORD>(300 + i);
        entry.byProgType = kServiceTv;
        if (i % 13 == 12)
            entry.wTxtPID = static_cast<WORD>(400 + i);
    }
    return entries;
}

TEST(ParallelWriter, GapsAtAndBetweenSliceStartsAreTheOnePassResult)
{
    const std::vector<TunProgDataTag> entries = sampleList(60);
    for (const ChannelFormat format : kFormats) {
        for (const Slicing slicing : kSlicings)
            expectLikeOnePass(entries, format, slicing);
    }
}

// An entry that cannot be written, in the middle of a slice after the
// first: with it every later entry of dvbv5 and zap moves up one place, so
// the one-pass losses differ from what the slices alone would count.
struct BrokenEntry {
    const char* what;
    void (*breakIt)(TunProgDataTag& entry);
};
const BrokenEntry kBroken[] = {
    {"a name with a line break", [](TunProgDataTag& e) { e.strName = "Two\nlines"; }},
    {"an empty name", [](TunProgDataTag& e) { e.strName = ""; }},
    {"a delivery system no format holds", [](TunProgDataTag& e) { e.dwStandard = 99; }},
    {"a channel below its predecessor", [](TunProgDataTag& e) { e.nChannel = 2; }},
};

TEST(ParallelWriter, AnEntryThatCannotBeWrittenInALaterSliceGivesTheOnePassResult)
{
    for (const BrokenEntry& broken : kBroken) {
        SCOPED_TRACE(broken.what);
        for (const std::size_t at : {std::size_t{29}, std::size_t{58}}) {
            std::vector<TunProgDataTag> entries = sampleList(60);
            broken.breakIt(entries[at]);
            for (const ChannelFormat format : kFormats) {
                expectLikeOnePass(entries, format, Slicing{8, 3});
                expectLikeOnePass(entries, format, Slicing{1, 4});
            }
        }
    }
    // The case the rule is for: the number loss counts the entries after the
    // failed one, which a slice that starts at its index would not.
    std::vector<TunProgDataTag> numbered = sampleList(40);
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].nChannel = static_cast<int>(i + 1);
    numbered[29].strName = "Two\nlines";
    const ChannelWriteResult result = ParallelWriter(ChannelFormat::Zap, 8, 3).write(numbered);
    EXPECT_EQ(errorsText(result.errors), "30: the name holds a line break, which a zap line cannot\n");
    EXPECT_NE(lossesText(result.losses).find("10 dropped channel numbers"), std::string::npos)
        << lossesText(result.losses);
}

// Parts of every length, cut anywhere (at a gap in the numbers or not),
// join into the one-pass text, with its losses.
TEST(ParallelWriter, AListInPartsIsTheOnePassResult)
{
    const std::vector<TunProgDataTag> entries = sampleList(60);
    for (const ChannelFormat format : kFormats) {
        const ChannelWriteResult expected = ParallelWriter::writeOnePass(entries, format);
        ASSERT_TRUE(expected.errors.empty()) << errorsText(expected.errors);
        for (const std::size_t partEntries : {std::size_t{1}, std::size_t{4}, std::size_t{13}, std::size_t{60}}) {
            SCOPED_TRACE(std::string(channelFormatName(format)) + ", parts of " + std::to_string(partEntries));
            ParallelWriter writer(format, 3, 3);
            std::string handed;
            for (std::size_t first = 0; first < entries.size(); first += partEntries) {
                const std::span<const TunProgDataTag> part
                    = std::span(entries).subspan(first, std::min(partEntries, entries.size() - first));
                ASSERT_EQ(writer.writePart(part,
                              [&](std::string_view piece) {
                                  handed += piece;
                                  return true;
                              }),
                    ParallelWriter::PartOutcome::Written);
            }
            EXPECT_EQ(handed, expected.text);
            EXPECT_EQ(lossesText(writer.partLosses()), lossesText(expected.losses));
        }
    }
}

TEST(ParallelWriter, APartWithAnEntryThatCannotBeWrittenSaysSo)
{
    std::vector<TunProgDataTag> entries = sampleList(60);
    entries[45].strName = "";
    ParallelWriter writer(ChannelFormat::Dvbv5, 4, 2);
    const auto ignore = [](std::string_view) { return true; };
    EXPECT_EQ(writer.writePart(std::span(entries).first(40), ignore), ParallelWriter::PartOutcome::Written);
    EXPECT_EQ(writer.writePart(std::span(entries).subspan(40), ignore), ParallelWriter::PartOutcome::EntryFailed);
    EXPECT_EQ(ParallelWriter(ChannelFormat::Dvbv5, 4, 2)
                  .writePart(std::span(entries).first(10), [](std::string_view) { return false; }),
        ParallelWriter::PartOutcome::Stopped);
}

TEST(ParallelWriter, ASinkThatSaysStopGetsNoMorePieces)
{
    const std::vector<TunProgDataTag> entries = sampleList(60);
    std::size_t pieces = 0;
    ParallelWriter(ChannelFormat::Vdr, 4, 4).write(entries, [&](std::string_view) { return ++pieces < 3; });
    EXPECT_EQ(pieces, 3u);
}

TEST(ParallelWriter, ALongListThroughWriteChannelFileIsTheOnePassResult)
{
    // Enough entries for several slices and threads as writeChannelFile
    // chooses them.
    const std::vector<TunProgDataTag> entries = sampleList(5 * ParallelWriter::kSliceEntries + 17);
    for (const ChannelFormat format : kFormats) {
        SCOPED_TRACE(channelFormatName(format));
        const ChannelWriteResult expected = ParallelWriter::writeOnePass(entries, format);
        ASSERT_TRUE(expected.errors.empty()) << errorsText(expected.errors);
        const ChannelWriteResult whole = writeChannelFile(entries, format);
        EXPECT_TRUE(whole.text == expected.text);
        EXPECT_EQ(lossesText(whole.losses), lossesText(expected.losses));
        std::string handed;
        const ChannelWriteResult streamed = writeChannelFile(entries, format, [&](std::string_view piece) {
            handed += piece;
            return true;
        });
        EXPECT_TRUE(handed == expected.text);
        EXPECT_TRUE(streamed.errors.empty());
        EXPECT_EQ(lossesText(streamed.losses), lossesText(expected.losses));
    }
}

}  // namespace
