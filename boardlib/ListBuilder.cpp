/*
 * Feeds the records to ProgramList::append in ascending channel order, straight from the span or
 * through a sorted index. The new list is a local until the last append has succeeded, so an early
 * return simply drops the partial list.
 */
#include "boardlib/ListBuilder.h"

#include "record/TunProgDataTag.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

DVBErrReturn ListBuilder::build(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result)
{
    if (std::ranges::any_of(records, [](const TunProgDataTag& record) { return record.nChannel < 1; }))
        return DVB_ERR_BAD_CHANNEL;
    ProgramList list;
    list.expect(records.size());
    const auto append = [&list](const TunProgDataTag& record) {
        return list.append(record.nChannel, ProgramFields::fromRecord(record), record.strName.view())
            == ProgramList::InsertOutcome::Inserted;
    };
    // In channel order each entry is appended at the list's end: no search,
    // no block split.
    if (std::ranges::is_sorted(records, {}, &TunProgDataTag::nChannel)) {
        for (const TunProgDataTag& record : records) {
            // Equal neighbours still count as sorted, so a duplicate gets this far; append then
            // passes it to insert, which reports ChannelInUse.
            if (!append(record))
                return DVB_ERR_CHANNEL_IN_USE;
        }
    } else {
        std::vector<std::size_t> order(records.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts positions, not records, since the span is read-only: channels 5, 2, 9 give the
        // order 1, 0, 2.
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return records[i].nChannel; });
        for (const std::size_t i : order) {
            if (!append(records[i]))
                return DVB_ERR_CHANNEL_IN_USE;
        }
    }
    result = std::move(list);
    return DVB_OK;
}
