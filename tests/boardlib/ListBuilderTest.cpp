// ListBuilder: records built into a list in ranges on several threads give
// exactly what one thread appending them in channel order gives, the list
// and the refusal's code alike, whatever lies at a range's edge; and through
// the DVB_ calls a large list is taken whole or not at all.

#include "BoardTest.h"

#include "boardlib/ListBuilder.h"
#include "boardlib/ProgramList.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

std::vector<int> ascending(int first, int count, int step = 1)
{
    std::vector<int> channels;
    channels.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        channels.push_back(first + i * step);
    return channels;
}

struct Built {
    DVBErrReturn code = DVB_OK;
    std::optional<ProgramList> list;
    std::size_t ranges = 0;
};

Built build(const std::vector<TunProgDataTag>& records, ListBuilder::Ranges ranges)
{
    Built built;
    ListBuilder builder(ranges);
    built.code = builder.build(std::span(records), built.list);
    built.ranges = builder.rangesBuilt();
    return built;
}

// One thread, one range: appending the records one by one in channel order.
constexpr ListBuilder::Ranges kOneByOne{1'000'000, 1};
// Ranges of 4 records (24 records: 4 ranges of 6, edges after 5, 11, 17).
constexpr ListBuilder::Ranges kSmallRanges{4, 4};

struct Case {
    const char* what;
    std::vector<int> channels;
    DVBErrReturn code;
    std::size_t ranges;  // built at once: 1 when the records went to one thread
};

class ListBuilderTest : public BoardTest {
protected:
    // Records with the given channels, each with a name of its own; every
    // fifth name is too long to lie in its list entry, every seventh empty.
    static std::vector<TunProgDataTag> recordsWith(const std::vector<int>& channels)
    {
        std::vector<TunProgDataTag> records;
        records.reserve(channels.size());
        for (std::size_t i = 0; i < channels.size(); ++i) {
            std::string name = "Programme " + std::to_string(i);
            if (i % 5 == 0)
                name += std::string(60, 'x');
            if (i % 7 == 0)
                name.clear();
            TunProgDataTag record = makeRecord(channels[i], name);
            record.dwFrequency = static_cast<DWORD>(10'000 + i);
            records.push_back(record);
        }
        return records;
    }
};

TEST_F(ListBuilderTest, RangesGiveWhatOneThreadGivesWhateverLiesAtTheirEdges)
{
    const auto with = [](std::vector<int> channels, std::size_t at, int channel) {
        channels[at] = channel;
        return channels;
    };
    const std::vector<int> plain = ascending(1, 24);
    const std::vector<int> gaps = ascending(3, 24, 7);
    const Case cases[] = {
        {"in order", plain, DVB_OK, 4},
        {"in order with gaps", gaps, DVB_OK, 4},
        {"twice across the first edge", with(plain, 6, 6), DVB_ERR_CHANNEL_IN_USE, 4},
        {"twice across the last edge", with(gaps, 18, gaps[17]), DVB_ERR_CHANNEL_IN_USE, 4},
        {"twice inside a range", with(plain, 14, 14), DVB_ERR_CHANNEL_IN_USE, 4},
        {"0 first", with(plain, 0, 0), DVB_ERR_BAD_CHANNEL, 4},
        {"0 last", with(plain, 23, 0), DVB_ERR_BAD_CHANNEL, 4},
        {"negative at an edge", with(plain, 12, -5), DVB_ERR_BAD_CHANNEL, 1},
        {"0 after a channel twice", with(with(plain, 3, 3), 20, 0), DVB_ERR_BAD_CHANNEL, 4},
        {"0 at the start of a range after a channel twice", with(with(gaps, 3, gaps[2]), 18, 0), DVB_ERR_BAD_CHANNEL,
            1},
        {"descending across an edge", with(plain, 12, 2), DVB_ERR_CHANNEL_IN_USE, 1},
        {"descending inside a range", with(plain, 9, 100), DVB_OK, 1},
        {"reversed", ascending(24, 24, -1), DVB_OK, 1},
        {"reversed with one twice", with(ascending(24, 24, -1), 20, 20), DVB_ERR_CHANNEL_IN_USE, 1},
        {"descending and twice inside ranges", with(with(gaps, 4, 1), 15, gaps[14]), DVB_ERR_CHANNEL_IN_USE, 1},
        {"too few records for two ranges", ascending(1, 7), DVB_OK, 1},
        {"none", {}, DVB_OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TunProgDataTag> records = recordsWith(c.channels);
        const Built expected = build(records, kOneByOne);
        ASSERT_EQ(expected.code, c.code);
        ASSERT_EQ(expected.list.has_value(), c.code == DVB_OK);
        const Built ranged = build(records, kSmallRanges);
        EXPECT_EQ(ranged.code, c.code);
        ASSERT_EQ(ranged.list.has_value(), c.code == DVB_OK);
        if (c.code == DVB_OK) {
            EXPECT_TRUE(*ranged.list == *expected.list);
            EXPECT_EQ(ranged.list->size(), records.size());
        }
        EXPECT_EQ(ranged.ranges, c.ranges);
    }
}

TEST_F(ListBuilderTest, RangesOfWholeBlocksFillEveryBlockButTheLast)
{
    const std::vector<TunProgDataTag> records = recordsWith(ascending(1, 1'000));
    const Built expected = build(records, kOneByOne);
    Built ranged = build(records, {ProgramList::kBlockSize, 3});
    ASSERT_EQ(ranged.code, DVB_OK);
    EXPECT_EQ(ranged.ranges, 3u);
    EXPECT_TRUE(*ranged.list == *expected.list);
    EXPECT_EQ(ranged.list->blockCount(), (records.size() + ProgramList::kBlockSize - 1) / ProgramList::kBlockSize);
    EXPECT_EQ(ranged.list->blockCount(), expected.list->blockCount());
    // The joined list is an ordinary list: it takes entries anywhere.
    EXPECT_EQ(ranged.list->insert(1'001, ProgramFields{}, "after"), ProgramList::InsertOutcome::Inserted);
    EXPECT_EQ(ranged.list->remove(500), ProgramList::RemoveOutcome::Removed);
    EXPECT_EQ(ranged.list->insert(500, ProgramFields{}, "again"), ProgramList::InsertOutcome::Inserted);
    EXPECT_EQ(ranged.list->find(500)->name, "again");
}

TEST_F(ListBuilderTest, ALargeListThroughTheCallsIsTakenWholeOrNotAtAll)
{
    // Enough records for the library's own ranges.
    constexpr int kEntries = 60'000;
    std::vector<TunProgDataTag> records = recordsWith(ascending(1, kEntries));
    openAndLoad();
    setAll({makeRecord(kEntries + 5, "kept")});
    const auto count = [] {
        int entries = 0;
        EXPECT_EQ(DVB_GetDBProgCount(&entries, nullptr), DVB_OK);
        return entries;
    };

    records[kEntries / 2].nChannel = records[kEntries / 2 - 1].nChannel;  // twice, mid-list
    EXPECT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), kEntries, nullptr), DVB_ERR_CHANNEL_IN_USE);
    records[kEntries - 1].nChannel = 0;  // and a channel below 1 at the end, which comes first
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), kEntries), DVB_ERR_BAD_CHANNEL);
    EXPECT_EQ(count(), 1);

    records = recordsWith(ascending(1, kEntries));
    ASSERT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), kEntries), DVB_OK);
    EXPECT_EQ(count(), kEntries + 1);
    std::vector<TunProgDataTag> listed(kEntries + 1);
    int size = kTunProgDataSize;
    int filled = 0;
    ASSERT_EQ(DVB_GetDBProgDataList(0, size, listed.data(), kEntries + 1, &filled, TRUE), DVB_OK);
    ASSERT_EQ(filled, kEntries + 1);
    for (int i = 0; i < kEntries; ++i) {
        ASSERT_EQ(listed[i].nChannel, i + 1);
        ASSERT_EQ(listed[i].strName, records[i].strName) << i;
        ASSERT_EQ(listed[i].dwFrequency, records[i].dwFrequency) << i;
    }
    EXPECT_EQ(listed[kEntries].strName, "kept");
}

}  // namespace
