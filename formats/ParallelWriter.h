#pragma once
// Writes a long list in slices on several threads, with exactly the result
// of the format's one-pass writer (VdrWriter, Dvbv5Writer, ZapWriter): the
// same text, the same errors, the same losses.
//
// The list is cut into slices of a few thousand entries; InOrderJobs formats
// them on a few threads and the caller takes them in list order. What an
// entry's text and losses depend on beyond the entry itself is where its
// slice starts:
//   - VDR's next number, which decides where ":@N" lines go: after entries
//     written without an error it is one more than the last one's channel
//     (they ascend from 1), so a slice starts with its predecessor's last
//     channel + 1;
//   - for dvbv5 and zap, how many entries were written before it, which
//     decides the "dropped channel numbers" loss: without an error that is
//     the slice's first index.
// Both hold only while no entry before the slice has failed. Hence the rule:
// when every slice is written without an error, the slices' texts are the
// one-pass text cut into pieces, and their losses are added up kind by kind
// in slice order, which is the order in which the kinds first appear in one
// pass. When any slice has an error (rare, and then nothing is exported),
// the whole list is written again in one pass for its errors, losses and
// text.
//
// A list of fewer than two slices is written in one pass on the calling
// thread.

#include "formats/ChannelFile.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

class ParallelWriter {
public:
    // The slicing writeChannelFile uses: slices of kSliceEntries entries,
    // and a thread (the caller's included) for every kEntriesPerThread
    // entries, as InOrderJobs::threadsFor allows.
    static constexpr std::size_t kSliceEntries = 4096;
    static constexpr std::size_t kEntriesPerThread = 4096;

    explicit ParallelWriter(ChannelFormat format) noexcept;
    // Slices of sliceEntries entries (at least 1) on threads threads, the
    // caller's included (0: as writeChannelFile chooses), for tests.
    ParallelWriter(ChannelFormat format, std::size_t sliceEntries, unsigned threads) noexcept;

    // As writeChannelFile(entries, format): the whole text in the result.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries) const;
    // As writeChannelFile(entries, format, sink): each slice's text goes to
    // sink as soon as it and those before it are done; the pieces are never
    // empty.
    ChannelWriteResult write(std::span<const TunProgDataTag> entries, const ChannelTextSink& sink) const;

    // The next part of a list that comes in parts, in order (an export that
    // reads a long list from the board a batch at a time): its text goes to
    // sink as write(part, sink) would hand it, and the texts of all parts
    // join into the text of the whole list. The whole-list writes above
    // neither read nor change what the parts have left.
    //
    // EntryFailed: an entry of this part cannot be written; Stopped: the
    // sink returned false. Either way no more parts may be given and what
    // was handed must be thrown away; after an entry's failure, the whole
    // list's errors and losses are what writeChannelFile gives for it.
    enum class PartOutcome { Written, EntryFailed, Stopped };
    PartOutcome writePart(std::span<const TunProgDataTag> part, const ChannelTextSink& sink);
    // The losses of the parts written so far, as one pass over them counts
    // them.
    const std::vector<ChannelLoss>& partLosses() const noexcept { return m_partLosses; }

    // The format's writer over the whole list, in one pass on this thread.
    static ChannelWriteResult writeOnePass(std::span<const TunProgDataTag> entries, ChannelFormat format);

private:
    // Where the entries written before leave the next one, when none of them
    // failed.
    struct Start {
        long long next = 1;       // VDR's next number
        std::size_t written = 0;  // how many entries were written
    };

    std::size_t sliceCount(std::size_t entries) const noexcept;
    unsigned threadCount(std::size_t entries) const noexcept;
    // Formats the slices of entries, the first one at start, on threadCount
    // threads and hands each one's text to take in order, its losses added
    // to losses; stops at the first slice with an error or when take
    // returns false.
    PartOutcome writeSlices(std::span<const TunProgDataTag> entries, Start start,
        const std::function<bool(std::string&)>& take, std::vector<ChannelLoss>& losses) const;
    // Slice index of entries, with the start the slices before it leave.
    ChannelWriteResult writeSlice(std::span<const TunProgDataTag> entries, Start start, std::size_t index) const;

    ChannelFormat m_format;
    std::size_t m_sliceEntries;
    unsigned m_threads;  // 0: by the list's length
    Start m_partsEnd;    // where the parts written so far leave the next one
    std::vector<ChannelLoss> m_partLosses;
};
