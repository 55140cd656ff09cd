/*
 * Formats a channel list slice by slice and passes the texts on in list order. Both write() calls
 * and writePart() go through writeSlices(), which runs writeSlice() as jobs and differs per caller
 * only in where the text goes and which Start it begins from. The write() calls begin from a fresh
 * Start and fall back to writeOnePass() when an entry fails; writePart() carries m_partsEnd and
 * m_partLosses from one call to the next, so its calls must follow list order.
 */
#include "formats/ParallelWriter.h"

#include "formats/Dvbv5Writer.h"
#include "formats/InOrderJobs.h"
#include "formats/VdrWriter.h"
#include "formats/ZapWriter.h"

#include <algorithm>
#include <utility>

namespace {

// Adds a slice's losses to those of the slices before it: the kinds new
// here go last, in this slice's order.
void addLosses(std::vector<ChannelLoss>& into, std::vector<ChannelLoss>& more)
{
    for (ChannelLoss& loss : more) {
        const auto same
            = std::find_if(into.begin(), into.end(), [&](const ChannelLoss& known) { return known.what == loss.what; });
        if (same != into.end())
            same->entries += loss.entries;
        else
            into.push_back(std::move(loss));
    }
}

}  // namespace

ParallelWriter::ParallelWriter(ChannelFormat format) noexcept : ParallelWriter(format, kSliceEntries, 0) {}

// A slice size of 0 becomes 1, because sliceCount() divides by it.
ParallelWriter::ParallelWriter(ChannelFormat format, std::size_t sliceEntries, unsigned threads) noexcept
    : m_format(format),
      m_sliceEntries(std::max<std::size_t>(1, sliceEntries)),
      m_threads(threads)
{}

ChannelWriteResult ParallelWriter::writeOnePass(std::span<const TunProgDataTag> entries, ChannelFormat format)
{
    switch (format) {
    case ChannelFormat::Vdr:
        return VdrWriter().write(entries);
    case ChannelFormat::Dvbv5:
        return Dvbv5Writer().write(entries);
    case ChannelFormat::Zap:
        return ZapWriter().write(entries);
    }
    return {};
}

std::size_t ParallelWriter::sliceCount(std::size_t entries) const noexcept
{
    // Rounds up: 4097 entries in slices of 4096 make 2 slices, while an empty list makes none.
    return (entries + m_sliceEntries - 1) / m_sliceEntries;
}

unsigned ParallelWriter::threadCount(std::size_t entries) const noexcept
{
    return m_threads != 0 ? m_threads : InOrderJobs::threadsFor(entries, kEntriesPerThread);
}

ChannelWriteResult ParallelWriter::write(std::span<const TunProgDataTag> entries) const
{
    // On one thread the slices would only add a copy of the text.
    if (sliceCount(entries.size()) < 2 || (m_threads == 0 && threadCount(entries.size()) == 1))
        return writeOnePass(entries, m_format);
    ChannelWriteResult result;
    const std::size_t slices = sliceCount(entries.size());
    // Reserves an eighth more than the first slice suggests: 8000 bytes and 3 slices reserve
    // 27000.
    const auto append = [&](std::string& piece) {
        // The first slice tells roughly how long the whole text gets.
        if (result.text.empty())
            result.text.reserve(piece.size() / 8 * 9 * slices);
        result.text += piece;
        return true;
    };
    // The text and losses gathered so far are dropped here, as the single pass produces them all
    // anew.
    if (writeSlices(entries, Start{}, append, result.losses) == PartOutcome::EntryFailed)
        return writeOnePass(entries, m_format);
    return result;
}

ChannelWriteResult ParallelWriter::write(std::span<const TunProgDataTag> entries, const ChannelTextSink& sink) const
{
    ChannelWriteResult result;
    const auto hand = [&](std::string& piece) { return sink(piece); };
    // The sink may already hold pieces of earlier slices when this happens. A sink that returns
    // false does not lead here: the losses counted so far are then returned without an error.
    if (writeSlices(entries, Start{}, hand, result.losses) == PartOutcome::EntryFailed) {
        result = writeOnePass(entries, m_format);
        // Only the errors and losses of the second pass are wanted; its text never goes to the
        // sink.
        result.text = std::string();
    }
    return result;
}

ParallelWriter::PartOutcome ParallelWriter::writePart(std::span<const TunProgDataTag> part, const ChannelTextSink& sink)
{
    const auto hand = [&](std::string& piece) { return sink(piece); };
    const PartOutcome outcome = writeSlices(part, m_partsEnd, hand, m_partLosses);
    // An empty part has no last entry to read and leaves the start as it was.
    if (outcome == PartOutcome::Written && !part.empty()) {
        // After a part of 3 entries ending at channel 12, the next part starts with number 13 and
        // 3 more entries written.
        m_partsEnd.next = static_cast<long long>(part.back().nChannel) + 1;
        m_partsEnd.written += part.size();
    }
    return outcome;
}

ParallelWriter::PartOutcome ParallelWriter::writeSlices(std::span<const TunProgDataTag> entries, Start start,
    const std::function<bool(std::string&)>& take, std::vector<ChannelLoss>& losses) const
{
    const std::size_t slices = sliceCount(entries.size());
    // Declared before the jobs, whose destructor joins the threads that
    // write into it.
    std::vector<ChannelWriteResult> done(slices);
    // Each job writes only its own element of done, and the loop below reads that element only
    // after waitFor() has seen the job finished, so done needs no lock of its own.
    InOrderJobs jobs(slices, threadCount(entries.size()),
        [this, entries, start, &done](std::size_t index) { done[index] = writeSlice(entries, start, index); });
    for (std::size_t index = 0; index < slices; ++index) {
        jobs.waitFor(index);
        ChannelWriteResult& slice = done[index];
        // Nothing of this slice is handed on, but the texts and losses of earlier slices already
        // have been.
        if (!slice.errors.empty()) {
            jobs.stop();
            return PartOutcome::EntryFailed;
        }
        // Added before the text is offered, so a slice whose text is refused still counts.
        addLosses(losses, slice.losses);
        if (!slice.text.empty() && !take(slice.text)) {
            jobs.stop();
            return PartOutcome::Stopped;
        }
        // Swapping with an empty string releases the buffer, which clear() would normally keep.
        std::string().swap(slice.text);  // handed: its memory can go
    }
    return PartOutcome::Written;
}

ChannelWriteResult ParallelWriter::writeSlice(
    std::span<const TunProgDataTag> entries, Start start, std::size_t index) const
{
    const std::size_t first = index * m_sliceEntries;
    // The last slice may be shorter: of 10000 entries in slices of 4096, slice 2 starts at 8192
    // and holds 1808.
    const std::span<const TunProgDataTag> slice
        = entries.subspan(first, std::min(m_sliceEntries, entries.size() - first));
    // Reads the preceding entry from the list itself, so a slice need not wait for the one before
    // it. Widening before the addition keeps the largest channel number from overflowing.
    const long long next = first == 0 ? start.next : static_cast<long long>(entries[first - 1].nChannel) + 1;
    switch (m_format) {
    case ChannelFormat::Vdr:
        return VdrWriter().write(slice, next);
    case ChannelFormat::Dvbv5:
        return Dvbv5Writer().write(slice, start.written + first);
    case ChannelFormat::Zap:
        return ZapWriter().write(slice, start.written + first);
    }
    return {};
}
