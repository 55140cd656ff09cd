#include "boardlib/ListBuilder.h"

#include "boardlib/RangeThreads.h"

#include "record/TunProgDataTag.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace {

constexpr unsigned kMostThreads = 6;

// What building a range met first. A channel below 1 and channels out of
// order settle the outcome at once; the others only when no range meets
// either of those.
enum class Found { Nothing, OutOfMemory, Twice, BadChannel, Disorder };

struct Range {
    ProgramList list;
    Found found = Found::Nothing;
    std::exception_ptr thrown;
};

// Appends records, whose channels must ascend, to range.list, and goes on
// checking the channels after a channel given twice or a failed allocation,
// since a channel below 1 further on still settles the outcome.
void buildRange(std::span<const TunProgDataTag> records, Range& range, const std::atomic<bool>& stop) noexcept
{
    bool building = true;
    int previous = 0;
    for (const TunProgDataTag& record : records) {
        if (stop.load(std::memory_order_relaxed))
            return;  // another range settled the outcome
        const int channel = record.nChannel;
        if (channel < 1) {
            range.found = Found::BadChannel;
            return;
        }
        if (channel < previous) {
            range.found = Found::Disorder;
            return;
        }
        if (channel == previous && range.found == Found::Nothing) {
            range.found = Found::Twice;
            building = false;
        }
        previous = channel;
        if (!building)
            continue;
        try {
            // CString::view only reads the string table (see the header).
            range.list.append(channel, ProgramFields::fromRecord(record), record.strName.view());
        } catch (...) {
            range.found = Found::OutOfMemory;
            range.thrown = std::current_exception();
            building = false;
        }
    }
}

}  // namespace

std::vector<std::size_t> ListBuilder::rangeStarts(std::size_t records) const
{
    const unsigned threads
        = m_ranges.threads != 0 ? m_ranges.threads : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const std::size_t least = std::max<std::size_t>(1, m_ranges.records);
    const std::size_t count = std::clamp<std::size_t>(records / least, 1, threads);
    const std::size_t granule = least >= ProgramList::kBlockSize ? ProgramList::kBlockSize : 1;
    const std::size_t each = ((records + count - 1) / count + granule - 1) / granule * granule;
    std::vector<std::size_t> starts;
    starts.reserve(count + 1);
    for (std::size_t start = 0; start < records; start += each)
        starts.push_back(start);
    starts.push_back(records);
    return starts;
}

DVBErrReturn ListBuilder::build(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result)
{
    m_rangesBuilt = 1;
    const std::vector<std::size_t> starts = rangeStarts(records.size());
    const std::size_t count = starts.size() - 1;
    if (count < 2)
        return buildInOrder(records, result);
    for (std::size_t k = 1; k < count; ++k) {
        if (records[starts[k]].nChannel < records[starts[k] - 1].nChannel)
            return buildInOrder(records, result);  // out of order across the ranges
    }

    ProgramList storage;
    storage.expect(records.size());
    std::vector<Range> ranges(count);
    for (Range& range : ranges)
        range.list = storage.sibling();
    std::atomic<bool> stop = false;
    const auto run = [&](std::size_t k) noexcept {
        buildRange(records.subspan(starts[k], starts[k + 1] - starts[k]), ranges[k], stop);
        if (ranges[k].found == Found::BadChannel || ranges[k].found == Found::Disorder)
            stop.store(true, std::memory_order_relaxed);
    };
    runRangesAtOnce(count, run);
    m_rangesBuilt = count;

    if (std::ranges::any_of(ranges, [](const Range& range) { return range.found == Found::BadChannel; }))
        return DVB_ERR_BAD_CHANNEL;
    if (std::ranges::any_of(ranges, [](const Range& range) { return range.found == Found::Disorder; })) {
        ranges.clear();
        m_rangesBuilt = 1;
        return buildInOrder(records, result);
    }
    // The channels ascend, with repeats perhaps: the first fault in record
    // order is the one appending them one by one would meet.
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && records[starts[k]].nChannel == records[starts[k] - 1].nChannel)
            return DVB_ERR_CHANNEL_IN_USE;
        if (ranges[k].found == Found::OutOfMemory)
            std::rethrow_exception(ranges[k].thrown);
        if (ranges[k].found == Found::Twice)
            return DVB_ERR_CHANNEL_IN_USE;
    }
    ProgramList list = std::move(ranges[0].list);
    for (std::size_t k = 1; k < count; ++k)
        list.appendAll(ranges[k].list);
    result = std::move(list);
    return DVB_OK;
}

DVBErrReturn ListBuilder::buildInOrder(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result)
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
            if (!append(record))
                return DVB_ERR_CHANNEL_IN_USE;
        }
    } else {
        std::vector<std::size_t> order(records.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return records[i].nChannel; });
        for (const std::size_t i : order) {
            if (!append(records[i]))
                return DVB_ERR_CHANNEL_IN_USE;
        }
    }
    result = std::move(list);
    return DVB_OK;
}
