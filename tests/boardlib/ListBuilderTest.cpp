// ListBuilder: records built into a list give exactly what inserting them
// one by one gives, in whatever order they come, and a refusal gives the
// first code that applies; through the DVB_ calls a large list is taken
// whole or not at all.

#include "BoardTest.h"

#include "boardlib/ListBuilder.h"
#include "boardlib/ProgramList.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// A negative step counts down: ascending(24, 24, -1) gives 24 to 1, while ascending(3, 24, 7)
// gives 3, 10 and so on up to 164.
std::vector<int> ascending(int first, int count, int step = 1)
{
    std::vector<int> channels;
    channels.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        channels.push_back(first + i * step);
    return channels;
}

// The code stands for the whole expected outcome: DVB_OK also means that a list must come out, any
// other code that none may.
struct Case {
    const char* what;
    std::vector<int> channels;
    DVBErrReturn code;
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
            // Comes after the long suffix is added, so where both rules apply, as at index 0 and
            // 35, the name ends up empty.
            if (i % 7 == 0)
                name.clear();
            TunProgDataTag record = makeRecord(channels[i], name);
            // The frequency follows the position, not the channel, so two records with the same
            // channel can still be told apart: index 3 gives 10'003.
            record.dwFrequency = static_cast<DWORD>(10'000 + i);
            records.push_back(record);
        }
        return records;
    }
};

TEST_F(ListBuilderTest, BuildGivesWhatInsertingOneByOneGivesOrTheFirstRefusal)
{
    // Takes the channels by value, so plain and gaps stay as they are and calls can be nested to
    // plant two faults in one list.
    const auto with = [](std::vector<int> channels, std::size_t at, int channel) {
        channels[at] = channel;
        return channels;
    };
    const std::vector<int> plain = ascending(1, 24);
    const std::vector<int> gaps = ascending(3, 24, 7);
    // In plain, index i holds channel i + 1, so with(plain, 6, 6) turns the 7 into a second 6. In
    // "0 after a channel twice", index 3 repeats channel 3 and index 20 holds 0: the bad channel
    // decides the code although the duplicate comes earlier. "descending once" puts 100 before 11,
    // which breaks the order without a duplicate and so must succeed.
    const Case cases[] = {
        {"in order", plain, DVB_OK},
        {"in order with gaps", gaps, DVB_OK},
        {"twice, next to each other", with(plain, 6, 6), DVB_ERR_CHANNEL_IN_USE},
        {"twice at the end", with(gaps, 23, gaps[22]), DVB_ERR_CHANNEL_IN_USE},
        {"0 first", with(plain, 0, 0), DVB_ERR_BAD_CHANNEL},
        {"0 last", with(plain, 23, 0), DVB_ERR_BAD_CHANNEL},
        {"negative in the middle", with(plain, 12, -5), DVB_ERR_BAD_CHANNEL},
        {"0 after a channel twice", with(with(plain, 3, 3), 20, 0), DVB_ERR_BAD_CHANNEL},
        {"descending once, onto a channel in use", with(plain, 12, 2), DVB_ERR_CHANNEL_IN_USE},
        {"descending once", with(plain, 9, 100), DVB_OK},
        {"reversed", ascending(24, 24, -1), DVB_OK},
        {"reversed with one twice", with(ascending(24, 24, -1), 20, 20), DVB_ERR_CHANNEL_IN_USE},
        {"descending and twice", with(with(gaps, 4, 1), 15, gaps[14]), DVB_ERR_CHANNEL_IN_USE},
        {"more than a block, reversed", ascending(1000, 1000, -1), DVB_OK},
        {"none", {}, DVB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TunProgDataTag> records = recordsWith(c.channels);
        std::optional<ProgramList> built;

        EXPECT_EQ(ListBuilder::build(std::span(records), built), c.code);

        // A refusal must leave the optional empty, not holding a partly built list.
        ASSERT_EQ(built.has_value(), c.code == DVB_OK);
        if (!built)
            continue;
        ProgramList expected;
        // The reference list takes the records in the same order as given, so for the unordered
        // cases insert has to do the sorting.
        for (const TunProgDataTag& record : records) {
            ASSERT_EQ(expected.insert(record.nChannel, ProgramFields::fromRecord(record), record.strName.view()),
                ProgramList::InsertOutcome::Inserted);
        }
        EXPECT_TRUE(*built == expected);
        EXPECT_EQ(built->size(), records.size());
    }
}

TEST_F(ListBuilderTest, ALargeListThroughTheCallsIsTakenWholeOrNotAtAll)
{
    constexpr int kEntries = 60'000;
    std::vector<TunProgDataTag> records = recordsWith(ascending(1, kEntries));
    openAndLoad();
    // Channel 60'005 lies above the range used below, so it collides with nothing and is listed
    // last.
    setAll({makeRecord(kEntries + 5, "kept")});
    const auto count = [] {
        int entries = 0;
        EXPECT_EQ(DVB_GetDBProgCount(&entries, nullptr), DVB_OK);
        return entries;
    };

    // Index 30'000 now repeats channel 30'000 from the index before it.
    records[kEntries / 2].nChannel = records[kEntries / 2 - 1].nChannel;  // twice, mid-list
    EXPECT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), kEntries, nullptr), DVB_ERR_CHANNEL_IN_USE);
    // The duplicate is still in place, so this call sees both faults and must report the bad
    // channel.
    records[kEntries - 1].nChannel = 0;  // and a channel below 1 at the end, which comes first
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), kEntries), DVB_ERR_BAD_CHANNEL);
    // The one entry is "kept": the refused replace did not clear the list, and the refused set
    // left no part of its records behind.
    EXPECT_EQ(count(), 1);

    // Built again because the two planted faults are still in the old records.
    records = recordsWith(ascending(1, kEntries));
    ASSERT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), kEntries), DVB_OK);
    EXPECT_EQ(count(), kEntries + 1);
    std::vector<TunProgDataTag> listed(kEntries + 1);
    int size = kTunProgDataSize;
    int filled = 0;
    ASSERT_EQ(DVB_GetDBProgDataList(0, size, listed.data(), kEntries + 1, &filled, TRUE), DVB_OK);
    ASSERT_EQ(filled, kEntries + 1);
    for (int i = 0; i < kEntries; ++i) {
        // Channels 1 to 60'000 have no gaps, so index i holds channel i + 1. ASSERT_ stops at the
        // first mismatch instead of reporting thousands.
        ASSERT_EQ(listed[i].nChannel, i + 1);
        ASSERT_EQ(listed[i].strName, records[i].strName) << i;
        ASSERT_EQ(listed[i].dwFrequency, records[i].dwFrequency) << i;
    }
    EXPECT_EQ(listed[kEntries].strName, "kept");
}

}  // namespace
