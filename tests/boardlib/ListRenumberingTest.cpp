// ListRenumbering::apply moves the entries inside the list's own blocks: for
// a table of changes (keeping the order, reversing it, interleaving, with
// removals, across block borders, with names on both sides of the inline
// limit) the list must equal one built afresh from the expected entries, and
// a refused change must leave the list exactly as it was.

#include "boardlib/ListRenumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

ProgramFields fieldsFor(int channel)
{
    ProgramFields f;
    f.frequency = static_cast<DWORD>(channel) * 13u;
    f.serviceId = static_cast<WORD>(channel);
    return f;
}

// Every third name is too long to lie in its entry.
std::string nameFor(int channel)
{
    return (channel % 3 == 0 ? std::string(50 + channel % 17, 'x') : std::string()) + "n" + std::to_string(channel);
}

// The entries 1..count, except those in `gaps`, inserted out of order so that
// blocks split and are not full.
ProgramList listOf(int count, const std::vector<int>& gaps = {})
{
    ProgramList list;
    for (int step : {2, 1}) {
        for (int c = step == 2 ? 1 : 2; c <= count; c += 2) {
            if (std::ranges::find(gaps, c) == gaps.end())
                list.insert(c, fieldsFor(c), nameFor(c));
        }
    }
    return list;
}

struct Change {
    const char* what;
    int count;
    // The new number of each old channel (0: removed); channels it leaves
    // out keep theirs.
    std::function<int(int)> number;
    std::vector<int> gaps;
};

void expectApplied(const Change& change)
{
    ProgramList list = listOf(change.count, change.gaps);
    std::vector<int> channels;
    std::vector<int> numbers;
    std::map<int, int> expected;  // new number -> old channel
    for (const ProgramList::Entry& entry : list) {
        const int number = change.number(entry.channel);
        if (number != entry.channel) {
            channels.push_back(entry.channel);
            numbers.push_back(number);
        }
        if (number != 0)
            expected[number] = entry.channel;
    }
    ASSERT_EQ(ListRenumbering::apply(list, channels, numbers), DVB_OK) << change.what;
    ProgramList fresh;
    for (const auto& [number, old] : expected)
        fresh.append(number, fieldsFor(old), nameFor(old));
    EXPECT_TRUE(list == fresh) << change.what;
    EXPECT_EQ(list.size(), expected.size()) << change.what;
    EXPECT_EQ(list.lowestChannel(), expected.empty() ? 0 : expected.begin()->first) << change.what;
    for (const auto& [number, old] : expected) {
        const auto found = list.find(number);
        ASSERT_TRUE(found) << change.what << ": " << number;
        EXPECT_EQ(found->name, nameFor(old)) << change.what;
    }
}

TEST(ListRenumbering, MovesEntriesInPlaceAsAFreshListWouldHoldThem)
{
    constexpr int n = 700;
    const std::vector<Change> changes = {
        {"nothing", n, [](int c) { return c; }, {}},
        {"shift up", n, [](int c) { return c + 100000; }, {}},
        {"spread out", n, [](int c) { return c * 2; }, {}},
        {"reverse", n, [](int c) { return n + 1 - c; }, {}},
        {"reverse, sparse", n, [](int c) { return (n + 1 - c) * 1000; }, {}},
        {"interleave halves", n, [](int c) { return c <= n / 2 ? 2 * c : 2 * (c - n / 2) - 1; }, {}},
        {"swap two far apart", n, [](int c) { return c == 3    ? n - 1
                                                  : c == n - 1 ? 3
                                                               : c; }, {}},
        {"remove a range", n, [](int c) { return c >= 100 && c < 400 ? 0 : c; }, {}},
        {"remove every other", n, [](int c) { return c % 2 ? 0 : c; }, {}},
        {"remove all", n, [](int) { return 0; }, {}},
        {"remove and reverse", n, [](int c) { return c % 5 == 0 ? 0 : n + 1 - c; }, {}},
        {"remove the first block, sort the rest", n, [](int c) { return c <= 200 ? 0 : (c * 37) % n + 1; }, {}},
        {"rotate by one", n, [](int c) { return c == n ? 1 : c + 1; }, {}},
        {"with gaps, renumber densely", n, [](int c) { return c * 3 % 1400 + 1; }, {5, 6, 7, 300, 301, 650}},
        {"one entry", 1, [](int) { return 9; }, {}},
    };
    for (const Change& change : changes)
        expectApplied(change);
}

TEST(ListRenumbering, RefusalLeavesTheListAsItWas)
{
    struct Refusal {
        const char* what;
        std::vector<int> channels;
        std::vector<int> numbers;
        DVBErrReturn code;
    };
    const std::vector<Refusal> refusals = {
        {"channel below 1", {1, 0}, {5, 6}, DVB_ERR_BAD_CHANNEL},
        {"negative number", {1, 2}, {5, -1}, DVB_ERR_BAD_CHANNEL},
        {"channel twice", {4, 4}, {1, 2}, DVB_ERR_BAD_ARGUMENT},
        {"no such channel", {1, 1000}, {900, 901}, DVB_ERR_NO_SUCH_CHANNEL},
        {"a gap", {1, 50}, {900, 901}, DVB_ERR_NO_SUCH_CHANNEL},
        {"onto a kept entry", {1}, {2}, DVB_ERR_CHANNEL_IN_USE},
        {"two onto one (close)", {1, 2}, {3, 3}, DVB_ERR_CHANNEL_IN_USE},
        {"two onto one (far)", {1, 2}, {1000000, 1000000}, DVB_ERR_CHANNEL_IN_USE},
        {"no such channel before in use", {1, 999}, {2, 5}, DVB_ERR_NO_SUCH_CHANNEL},
    };
    for (const Refusal& refusal : refusals) {
        ProgramList list = listOf(300, {50});
        EXPECT_EQ(ListRenumbering::apply(list, refusal.channels, refusal.numbers), refusal.code) << refusal.what;
        EXPECT_TRUE(list == listOf(300, {50})) << refusal.what;
    }
}

}  // namespace
