// The program list against a plain ordered map doing the same calls: every
// find, next, size and the whole order must agree, through block splits,
// blocks emptied (the first one included) and names on both sides of the
// inline limit.

#include "boardlib/ProgramList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// What the reference map holds for a channel; the channel itself is the map's key.
struct Model {
    ProgramFields fields;
    std::string name;
};

ProgramFields fieldsFor(int channel)
{
    ProgramFields f;
    f.frequency = static_cast<DWORD>(channel) * 7u;
    // Counts down from the top of the range, so the high bits are set too: channel 1 gives
    // 4'294'967'294.
    f.reserved2 = UINT32_MAX - static_cast<DWORD>(channel);
    f.videoPid = static_cast<WORD>(channel);
    f.tone22kHz = static_cast<BYTE>(channel % 2);
    return f;
}

// Names of 0 to 120 bytes, so some sit in the entry and some do not.
std::string nameFor(int channel, std::uint64_t salt)
{
    // The channel number is added after the filler: channel 1 with salt 0 gives 31 times 'b' and
    // then "1", 32 bytes in all. The salt lets a channel that is removed and inserted again come
    // back with a name of another length.
    const std::size_t size = static_cast<std::size_t>((static_cast<std::uint64_t>(channel) * 31 + salt) % 121);
    return std::string(size, static_cast<char>('a' + channel % 26)) + std::to_string(channel);
}

void expectSame(const ProgramList& list, const std::map<int, Model>& model)
{
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.highestChannel(), model.empty() ? 0 : model.rbegin()->first);
    auto it = model.begin();
    for (const ProgramList::Entry entry : list) {
        // Stops before the map's iterator is dereferenced past its end, should the list yield more
        // entries than its size says.
        ASSERT_NE(it, model.end());
        ASSERT_EQ(entry.channel, it->first);
        EXPECT_EQ(entry.fields, it->second.fields);
        ASSERT_EQ(entry.name, it->second.name) << "channel " << entry.channel;
        ++it;
    }
    // Catches the opposite case, where iteration ends early although the sizes agree.
    EXPECT_EQ(it, model.end());
}

// A linear congruential generator whose unsigned arithmetic wraps at 64 bits. The same seed gives
// the same sequence on every run and platform, so a failing step can be repeated.
class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : m_x(seed) {}
    std::uint64_t next()
    {
        m_x = m_x * 6364136223846793005u + 1442695040888963407u;
        // Returns the upper 31 bits, because the low bits of such a generator repeat after short
        // periods.
        return m_x >> 33;
    }

private:
    std::uint64_t m_x;
};

struct Pattern {
    const char* description;
    int channels;  // channels drawn from 1 to this
    int steps;
    int removeEvery;  // one step in removeEvery removes
    bool ascending;   // channels drawn in rising order instead of at random
};

TEST(ProgramListTest, AgreesWithAnOrderedMap)
{
    const Pattern patterns[] = {
        {"appends in order, as a store loads", 3000, 3000, 0, true},
        {"random inserts: splits everywhere", 5000, 6000, 0, false},
        {"random inserts and removes", 2000, 20000, 2, false},
        {"mostly removes: blocks empty out", 3000, 12000, 1, false},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.description);
        ProgramList list;
        std::map<int, Model> model;
        // Seeded with the step count, which differs between the patterns, so each has its own
        // fixed sequence.
        Lcg random(static_cast<std::uint64_t>(p.steps));
        for (int step = 0; step < p.steps; ++step) {
            const int channel
                = p.ascending ? step + 1 : static_cast<int>(random.next() % static_cast<std::uint64_t>(p.channels)) + 1;
            // With removeEvery 2 the draw is 0, 1 or 2 and the last two remove, so about two steps
            // in three do; with 1 it is about one in two. 0 removes nothing and draws no number.
            const bool remove
                = p.removeEvery != 0 && random.next() % static_cast<std::uint64_t>(p.removeEvery + 1) != 0;
            if (remove) {
                // The map is changed first, and whether it held the channel decides which outcome
                // the list must give. Removing an absent channel is thus tested as well.
                const bool present = model.erase(channel) != 0;
                ASSERT_EQ(list.remove(channel),
                    present ? ProgramList::RemoveOutcome::Removed : ProgramList::RemoveOutcome::NoSuchChannel);
                continue;
            }
            const Model entry{fieldsFor(channel), nameFor(channel, random.next())};
            // emplace leaves an existing entry alone, and the list must do the same when it
            // reports ChannelInUse: expectSame would find a name or field that had been
            // overwritten.
            const bool added = model.emplace(channel, entry).second;
            const auto outcome = p.ascending ? list.append(channel, entry.fields, entry.name)
                                             : list.insert(channel, entry.fields, entry.name);
            ASSERT_EQ(outcome, added ? ProgramList::InsertOutcome::Inserted : ProgramList::InsertOutcome::ChannelInUse);
        }
        expectSame(list, model);
        // Runs one past the drawn range on both sides: find must miss at 0, and next(0) must give
        // the lowest channel.
        for (int channel = 0; channel <= p.channels + 1; ++channel) {
            const auto found = list.find(channel);
            const auto expected = model.find(channel);
            ASSERT_EQ(found.has_value(), expected != model.end()) << "find " << channel;
            if (found) {
                EXPECT_EQ(found->name, expected->second.name);
            }
            const auto next = list.next(channel);
            // upper_bound looks strictly above the channel, since next must not return the channel
            // it is asked about, even when that one is present.
            const auto expectedNext = model.upper_bound(channel);
            ASSERT_EQ(next.has_value(), expectedNext != model.end()) << "next " << channel;
            if (next) {
                EXPECT_EQ(next->channel, expectedNext->first);
            }
        }
    }
}

TEST(ProgramListTest, EmptiedListTakesEntriesAgain)
{
    ProgramList list;
    for (int channel = 1; channel <= 1000; ++channel)
        ASSERT_EQ(list.append(channel, fieldsFor(channel), nameFor(channel, 0)), ProgramList::InsertOutcome::Inserted);
    for (int channel = 1; channel <= 1000; ++channel)
        ASSERT_EQ(list.remove(channel), ProgramList::RemoveOutcome::Removed);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.highestChannel(), 0);
    EXPECT_FALSE(list.next(0));
    EXPECT_EQ(list.begin(), list.end());

    // Below the old first channel, above the old last, and the extremes.
    for (const int channel : {INT_MAX, 500, 1, 5000})
        ASSERT_EQ(list.insert(channel, fieldsFor(channel), "x"), ProgramList::InsertOutcome::Inserted);
    std::vector<int> channels;
    for (const ProgramList::Entry entry : list)
        channels.push_back(entry.channel);
    EXPECT_EQ(channels, (std::vector<int>{1, 500, 5000, INT_MAX}));
    // Nothing can follow the largest int; a search for channel + 1 would overflow here.
    EXPECT_FALSE(list.next(INT_MAX));
}

TEST(ProgramListTest, NamesAtTheInlineLimitAndFarBeyond)
{
    ProgramList list;
    std::map<int, Model> model;
    int channel = 0;
    for (const std::size_t size :
        {std::size_t{0}, std::size_t{39}, std::size_t{40}, std::size_t{41}, std::size_t{1000}, std::size_t{300'000}}) {
        ++channel;
        // The zero bytes come before "end", so code that stopped at the first zero would lose the
        // end of the name.
        const Model entry{fieldsFor(channel), std::string(size, '\0') + "end"};
        model.emplace(channel, entry);
        ASSERT_EQ(list.insert(channel, entry.fields, entry.name), ProgramList::InsertOutcome::Inserted);
    }
    // Churn on the long names makes the block pack its name storage.
    for (int round = 0; round < 50; ++round) {
        // Channel 5 has the name of 1'003 bytes, so 50 rounds pass over 50'000 bytes of names
        // through the list. The comparison afterwards shows whether the neighbours' names
        // survived.
        ASSERT_EQ(list.remove(5), ProgramList::RemoveOutcome::Removed);
        ASSERT_EQ(list.insert(5, model[5].fields, model[5].name), ProgramList::InsertOutcome::Inserted);
    }
    expectSame(list, model);
}

}  // namespace
