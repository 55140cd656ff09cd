#include "tools/ListSort.h"

#include "formats/FieldMeaning.h"
#include "tools/NameCollator.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

namespace {

template <class Key>
std::vector<std::size_t> orderBy(const std::vector<Key>& keys, SortDirection direction)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto key = [&keys](std::size_t i) -> const Key& { return keys[i]; };
    if (direction == SortDirection::Ascending)
        std::ranges::stable_sort(order, std::less<>{}, key);
    else
        std::ranges::stable_sort(order, std::greater<>{}, key);
    return order;
}

template <class Key, class Project>
std::vector<Key> keysOf(const std::vector<TunProgDataTag>& list, Project project)
{
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (const TunProgDataTag& entry : list)
        keys.push_back(project(entry));
    return keys;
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

std::vector<std::size_t> sortedOrder(const std::vector<TunProgDataTag>& list, SortKey key, SortDirection direction)
{
    switch (key) {
    case SortKey::Name: {
        // All keys in one buffer, compared as views into it.
        const NameCollator collator = NameCollator::forUserLocale();
        std::string buffer;
        std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, length
        spans.reserve(list.size());
        for (const TunProgDataTag& entry : list) {
            const std::size_t start = buffer.size();
            spans.emplace_back(start, collator.appendSortKey(entry.strName.view(), buffer));
        }
        std::vector<std::string_view> keys;
        keys.reserve(list.size());
        for (const auto& [offset, length] : spans)
            keys.emplace_back(buffer.data() + offset, length);
        return orderBy(keys, direction);
    }
    case SortKey::Frequency:
        return orderBy(keysOf<std::uint64_t>(list,
                           [](const TunProgDataTag& e) {
                               return std::uint64_t{e.dwFrequency} * (isSatellite(e.dwStandard) ? 1000u : 1u);
                           }),
            direction);
    case SortKey::Service:
        return orderBy(keysOf<DWORD>(list, [](const TunProgDataTag& e) { return DWORD{e.wServiceID}; }), direction);
    case SortKey::System:
        return orderBy(keysOf<DWORD>(list, [](const TunProgDataTag& e) { return e.dwStandard; }), direction);
    }
    return {};
}
