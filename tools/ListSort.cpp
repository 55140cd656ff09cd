#include "tools/ListSort.h"

#include "formats/FieldMeaning.h"
#include "tools/NameCollator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

template <class Key>
std::vector<std::size_t> orderBy(const std::vector<Key>& keys, SortDirection direction)
{
    // Each key beside its index, sorted by key and then index: a total
    // order, so the plain sort keeps equal keys in their order (as a stable
    // sort would) and reads the keys side by side, not through the indices.
    std::vector<std::pair<Key, std::size_t>> pairs;
    pairs.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        pairs.emplace_back(keys[i], i);
    if (direction == SortDirection::Ascending) {
        std::ranges::sort(pairs);
    } else {
        std::ranges::sort(pairs, [](const auto& a, const auto& b) {
            return b.first < a.first || (!(a.first < b.first) && a.second < b.second);
        });
    }
    std::vector<std::size_t> order;
    order.reserve(pairs.size());
    for (const auto& pair : pairs)
        order.push_back(pair.second);
    return order;
}

// Keys laid end to end in one buffer, each as its offset and length there
// (half the size of a string_view beside each entry).
class TextKeys {
public:
    std::size_t size() const noexcept { return m_spans.size(); }
    std::string_view operator[](std::size_t i) const noexcept
    {
        return std::string_view(m_buffer).substr(m_spans[i].first, m_spans[i].second);
    }
    std::string& buffer() noexcept { return m_buffer; }
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans() noexcept { return m_spans; }

private:
    std::string m_buffer;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_spans;
};

// Eight bytes of a key from some depth, beside the key's index.
struct KeyDigit {
    std::uint64_t digit;   // big-endian, zero-padded
    std::uint32_t length;  // how many of them the key has (a shorter key is the other's start)
    std::uint32_t index;
};

void loadDigit(KeyDigit& k, std::string_view key, std::size_t depth)
{
    if (key.size() >= depth + 8) {  // the usual case: eight whole bytes, in one load
        std::uint64_t digit = 0;
        std::memcpy(&digit, key.data() + depth, sizeof digit);
        if constexpr (std::endian::native == std::endian::little)
            digit = __builtin_bswap64(digit);
        k.digit = digit;
        k.length = 8;
        return;
    }
    const std::size_t length = key.size() > depth ? std::min<std::size_t>(key.size() - depth, 8) : 0;
    std::uint64_t digit = 0;
    for (std::size_t i = 0; i < 8; ++i)
        digit = (digit << 8) | (i < length ? static_cast<unsigned char>(key[depth + i]) : 0u);
    k.digit = digit;
    k.length = static_cast<std::uint32_t>(length);
}

bool sameDigit(const KeyDigit& a, const KeyDigit& b)
{
    return a.digit == b.digit && a.length == b.length;
}

// Equal digits keep the list's order, which every run starts in.
bool digitBefore(const KeyDigit& a, const KeyDigit& b, SortDirection direction)
{
    if (sameDigit(a, b))
        return a.index < b.index;
    const bool less = a.digit < b.digit || (a.digit == b.digit && a.length < b.length);
    return direction == SortDirection::Ascending ? less : !less;
}

// orderBy for byte-string keys (memcmp order). Keys of names share long
// starts (a first word, a common prefix), so they are compared eight bytes
// at a time as numbers held beside each index, never read from the key
// buffer in a comparison: the items are sorted by their first eight bytes,
// then each run that agrees in those (and goes on) by the next eight, and so
// on; a run whose next eight bytes all agree moves on without sorting.
std::vector<std::size_t> orderByText(const TextKeys& keys, SortDirection direction)
{
    std::vector<KeyDigit> keyed(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keyed[i].index = static_cast<std::uint32_t>(i);
    struct Run {
        std::size_t first;
        std::size_t end;
        std::size_t depth;
    };
    std::vector<Run> runs;
    if (keyed.size() > 1)
        runs.push_back({0, keyed.size(), 0});
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const std::span items(keyed.begin() + static_cast<std::ptrdiff_t>(run.first), run.end - run.first);
        for (KeyDigit& k : items)
            loadDigit(k, keys[k.index], run.depth);
        if (std::ranges::all_of(items, [&](const KeyDigit& k) { return sameDigit(k, items.front()); })) {
            if (items.front().length == 8)
                runs.push_back({run.first, run.end, run.depth + 8});
            continue;  // else all equal: in the list's order
        }
        std::ranges::sort(
            items, [direction](const KeyDigit& a, const KeyDigit& b) { return digitBefore(a, b, direction); });
        for (std::size_t first = 0; first < items.size();) {
            std::size_t end = first + 1;
            while (end < items.size() && sameDigit(items[end], items[first]))
                ++end;
            if (end - first > 1 && items[first].length == 8)
                runs.push_back({run.first + first, run.first + end, run.depth + 8});
            first = end;
        }
    }
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const KeyDigit& k : keyed)
        order.push_back(k.index);
    return order;
}

template <class Key, class Project>
std::vector<Key> keysOf(const std::vector<PlanEntry>& list, Project project)
{
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (const PlanEntry& entry : list)
        keys.push_back(project(entry));
    return keys;
}

// The names' sort keys of the entries at(0), at(1) ... at(count - 1).
template <class At>
void nameKeys(const std::vector<PlanEntry>& list, std::size_t count, At at, const NameCollator& collator,
    NameCollator::KeyLevels levels, TextKeys& keys)
{
    std::string& buffer = keys.buffer();
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < count; ++k)
        bytes += list[at(k)].strName.view().size();
    buffer.clear();
    buffer.reserve(bytes * (levels == NameCollator::KeyLevels::Primary ? 4 : 8) + 3 * count);
    keys.spans().clear();
    keys.spans().reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t start = buffer.size();
        const std::size_t length = collator.appendSortKey(list[at(k)].strName.view(), buffer, levels);
        if (start + length > UINT32_MAX)
            throw std::bad_alloc();  // the keys of names never come near
        keys.spans().emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length));
    }
}

// By the names' primary keys (base letters) first; only where those are
// equal do the whole keys (accents, case) decide. Most names differ in
// their letters, and the primary keys are half the size of the whole ones.
std::vector<std::size_t> orderByName(const std::vector<PlanEntry>& list, SortDirection direction)
{
    const NameCollator collator = NameCollator::forUserLocale();
    TextKeys primary;
    nameKeys(
        list, list.size(), [](std::size_t k) { return k; }, collator, NameCollator::KeyLevels::Primary, primary);
    std::vector<std::size_t> order = orderByText(primary, direction);
    TextKeys whole;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && primary[order[end]] == primary[order[first]])
            ++end;
        if (end - first > 1) {
            // The run is in list order (equal keys keep it); its whole keys sort it.
            const std::span run(order.begin() + static_cast<std::ptrdiff_t>(first), end - first);
            nameKeys(
                list, run.size(), [&run](std::size_t k) { return run[k]; }, collator, NameCollator::KeyLevels::All,
                whole);
            const std::vector<std::size_t> within = orderByText(whole, direction);
            const std::vector<std::size_t> members(run.begin(), run.end());
            for (std::size_t k = 0; k < within.size(); ++k)
                run[k] = members[within[k]];
        }
        first = end;
    }
    return order;
}

}  // namespace

std::optional<SortKey> sortKeyFromName(std::string_view name)
{
    if (name == "name")
        return SortKey::Name;
    if (name == "frequency")
        return SortKey::Frequency;
    if (name == "service")
        return SortKey::Service;
    if (name == "system")
        return SortKey::System;
    return std::nullopt;
}

std::vector<std::size_t> sortedOrder(const std::vector<PlanEntry>& list, SortKey key, SortDirection direction)
{
    switch (key) {
    case SortKey::Name:
        return orderByName(list, direction);
    case SortKey::Frequency:
        return orderBy(keysOf<std::uint64_t>(list,
                           [](const PlanEntry& e) {
                               return std::uint64_t{e.dwFrequency} * (isSatellite(e.dwStandard) ? 1000u : 1u);
                           }),
            direction);
    case SortKey::Service:
        return orderBy(keysOf<DWORD>(list, [](const PlanEntry& e) { return DWORD{e.wServiceID}; }), direction);
    case SortKey::System:
        return orderBy(keysOf<DWORD>(list, [](const PlanEntry& e) { return e.dwStandard; }), direction);
    }
    return {};
}
