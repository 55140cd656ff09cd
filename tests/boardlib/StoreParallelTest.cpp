// A large store read in ranges at once and formatted on worker threads: the
// ranges are whole lines that make up the file, a fault at any range's edge
// is still refused with the old list kept, entries out of order across the
// ranges are joined as a single reading would join them, and the threaded
// formatting is byte for byte the single-threaded one.

#include "BoardTest.h"

#include "boardlib/ProgramList.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreParallelWriter.h"
#include "boardlib/StoreWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps every piece it is given.
class Recorder final : public StoreFile::Sink {
public:
    bool take(std::string_view piece) override
    {
        m_pieces.emplace_back(piece);
        return true;
    }
    std::string text() const
    {
        std::string all;
        for (const std::string& piece : m_pieces)
            all += piece;
        return all;
    }
    const std::vector<std::string>& pieces() const { return m_pieces; }

private:
    std::vector<std::string> m_pieces;
};

constexpr std::size_t kMostRanges = 6;

// The store line of channel, about 100 bytes.
std::string lineFor(int channel)
{
    return std::to_string(channel) + "\tChannel " + std::to_string(channel * 7)
        + " Zürich\t11494000\t1\t0\t1\t2\t3\t4\t5\t6\t27500\t1\t0\t1\t101\t102\t103\t104\t105\t106\t0\t0\t0\n";
}

// The header and channels [first, last].
std::string linesFor(int first, int last)
{
    std::string text;
    for (int channel = first; channel <= last; ++channel)
        text += lineFor(channel);
    return text;
}

class StoreParallelTest : public BoardTest {
protected:
    // Reads the store into kMostRanges recorders.
    static std::vector<Recorder> readRanges(const std::string& path, StoreFile::ReadOutcome expected)
    {
        std::vector<Recorder> recorders(kMostRanges);
        std::vector<StoreFile::Sink*> sinks;
        sinks.reserve(recorders.size());
        for (Recorder& recorder : recorders)
            sinks.push_back(&recorder);
        EXPECT_EQ(StoreFile::read(path, sinks), expected);
        return recorders;
    }

    static int count()
    {
        int entries = 0;
        int highest = 0;
        EXPECT_EQ(DVB_GetDBProgCount(&entries, &highest), DVB_OK);
        return entries;
    }
};

TEST_F(StoreParallelTest, RangesAreWholeLinesThatMakeUpTheFile)
{
    // A line of 1.5 MB crosses where a range would begin.
    const std::string text = std::string(kStoreHeader) + linesFor(1, 20'000) + "20001\t" + std::string(1'500'000, 'x')
        + "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n" + linesFor(20'002, 60'000);
    writeFile(storePath(), text);
    const std::vector<Recorder> ranges = readRanges(storePath(), StoreFile::ReadOutcome::Read);
    std::string whole;
    std::size_t used = 0;
    for (const Recorder& range : ranges) {
        for (const std::string& piece : range.pieces()) {
            ASSERT_FALSE(piece.empty());
            ASSERT_EQ(piece.back(), '\n');
        }
        used += range.pieces().empty() ? 0 : 1;
        whole += range.text();
    }
    EXPECT_GT(used, 1u);
    EXPECT_TRUE(whole == text);  // not EXPECT_EQ: no 7 MB failure message
    EXPECT_TRUE(ranges[0].text().starts_with(kStoreHeader));
}

TEST_F(StoreParallelTest, OneLongUnfinishedLineIsOneRange)
{
    const std::string text = std::string(kStoreHeader) + std::string(5'000'000, 'y');
    writeFile(storePath(), text);
    const std::vector<Recorder> ranges = readRanges(storePath(), StoreFile::ReadOutcome::Read);
    EXPECT_TRUE(ranges[0].text() == text);
    for (std::size_t k = 1; k < ranges.size(); ++k)
        EXPECT_TRUE(ranges[k].pieces().empty()) << k;
}

TEST_F(StoreParallelTest, FaultAtAnyRangeEdgeIsRefusedAndTheListKept)
{
    const std::string good = std::string(kStoreHeader) + linesFor(1, 60'000);
    // The lines around each place a range may begin, for every number of
    // ranges: the line that ends just before it and the one that starts there.
    std::vector<std::size_t> faultyLines;
    for (std::size_t ranges = 2; ranges <= kMostRanges; ++ranges) {
        for (std::size_t k = 1; k < ranges; ++k) {
            const std::size_t at = good.size() / ranges * k;
            const std::size_t starts = good.find('\n', at - 1) + 1;
            faultyLines.push_back(starts);
            faultyLines.push_back(good.rfind('\n', starts - 2) + 1);
        }
    }
    faultyLines.push_back(good.rfind('\n', good.size() - 2) + 1);  // the last line

    openAndLoad();
    setAll({makeRecord(5, "kept")});
    for (const std::size_t line : faultyLines) {
        SCOPED_TRACE(line);
        std::string bad = good;
        bad[line] = '-';  // a sign before the channel
        writeFile(storePath(), bad);
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
        ASSERT_EQ(count(), 1);
        // Reported where a single reading meets it: the header is line 1.
        int reported = 0;
        ASSERT_EQ(DVB_GetStoreError(&reported, nullptr, 0), DVB_OK);
        EXPECT_EQ(reported,
            static_cast<int>(std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(line), '\n')) + 1);
    }
    // And the same store without a fault loads.
    writeFile(storePath(), good);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    EXPECT_EQ(count(), 60'000);
}

TEST_F(StoreParallelTest, RangesOutOfOrderAreJoinedLikeOneReading)
{
    // The second half of the file holds the lower channels, and channel
    // 30,000 sits on its own among them.
    const std::string text
        = std::string(kStoreHeader) + linesFor(30'001, 60'000) + linesFor(1, 29'999) + lineFor(30'000);
    writeFile(storePath(), text);
    openAndLoad();
    EXPECT_EQ(count(), 60'000);
    int channel = 0;
    int size = kTunProgDataSize;
    TunProgDataTag record;
    for (int expected = 1; expected <= 60'000; ++expected) {
        ASSERT_EQ(DVB_GetNextDBProgData(channel, size, &record), DVB_OK);
        ASSERT_EQ(record.nChannel, expected);
        channel = record.nChannel;
    }
    // A save writes them in order.
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_TRUE(readFile(storePath()) == std::string(kStoreHeader) + linesFor(1, 60'000));

    // A channel in two ranges, far apart, is refused, at its second line.
    writeFile(storePath(), std::string(kStoreHeader) + linesFor(1, 60'000) + lineFor(7));
    EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
    EXPECT_EQ(count(), 60'000);
    int line = 0;
    char reason[100] = {};
    ASSERT_EQ(DVB_GetStoreError(&line, reason, sizeof reason), DVB_OK);
    EXPECT_EQ(line, 60'002);
    EXPECT_STREQ(reason, "channel 7 is given twice");
}

TEST_F(StoreParallelTest, ReplaceCountsALargeStoresLinesInRangesAsOneReadingWould)
{
    // About 4 MB, and lines that need not be entries: they are only counted.
    const std::string lines = std::string(kStoreHeader) + linesFor(1, 40'000);
    const std::string unfinished = "40001\tno newline at the end";
    for (const std::string& text : {lines, lines + unfinished, lines + "\n\n" += unfinished}) {
        writeFile(storePath(), text);
        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        const TunProgDataTag record = makeRecord(1, "new");
        int replaced = 0;
        ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, &record, 1, &replaced), DVB_OK);
        EXPECT_EQ(replaced, static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
}

TEST_F(StoreParallelTest, ThreadedFormattingIsTheWritersTextByteForByte)
{
    ProgramList list;
    for (int channel = 1; channel <= 30'000; ++channel) {
        const std::string name
            = channel == 12'345 ? std::string(900'000, '\t') : "Name\\" + std::to_string(channel);  // 1.8 MB escaped
        ProgramFields fields;
        fields.frequency = static_cast<DWORD>(channel) * 1'000u;
        fields.reserved2 = 4'294'967'295u;
        list.append(channel, fields, name);
    }
    std::string expected;
    StoreWriter writer(list);
    for (std::string_view piece = writer.next(); !piece.empty(); piece = writer.next())
        expected += piece;

    for (const unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        StoreParallelWriter threaded(list, workers);
        EXPECT_EQ(threaded.workers(), workers);
        std::string text;
        for (std::string_view piece = threaded.next(); !piece.empty(); piece = threaded.next())
            text += piece;
        EXPECT_FALSE(threaded.failed());
        EXPECT_TRUE(text == expected);
        EXPECT_TRUE(threaded.next().empty());
    }

    // Stopped halfway: the threads are joined all the same.
    StoreParallelWriter abandoned(list, 3);
    EXPECT_FALSE(abandoned.next().empty());

    ProgramList empty;
    StoreParallelWriter header(empty, 2);
    EXPECT_EQ(header.next(), kStoreHeader);
    EXPECT_TRUE(header.next().empty());
}

}  // namespace
