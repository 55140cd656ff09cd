#pragma once
// Reads a large channel file in ranges on several threads (TextRanges cuts
// it), each range by its format's own one-pass reader, and joins the
// results in file order into exactly what one reading of the whole text
// gives: the same entries with the same channel numbers, the same lines,
// the same errors in the same order, the same losses (kinds in the order
// they first appear, counts summed). The plain-text checks run the same
// way. A text TextRanges does not cut is read in one pass here.
//
// Ranges begin at line starts, so each reader begins where one reading is
// between lines; dvbv5 ranges begin at a "[name]" line, so no channel
// spans two. Numbers: dvbv5 and zap count entries, so each range's go on
// from the entries before it. VDR's ":@N" only ever raises the next
// number, so an entry's number is the larger of the one after the entry
// before it and the one its range's reader gave it (that reader's ":@N"
// since the last entry, or its own count); a range where a number would
// pass INT_MAX, which makes every later channel an error, is read again
// from its start, with the number it begins at, together with the rest.
//
// Entries are made on worker threads without their names (CString's table
// belongs to one thread; EntryNames), which the calling thread gives them
// while it joins. Every thread is joined before a call returns.

#include "formats/ChannelFile.h"
#include "formats/TextRanges.h"

#include <optional>
#include <string_view>

class RangedReader {
public:
    explicit RangedReader(TextRanges ranges = {}) : m_ranges(ranges) {}

    // findTextProblem(text).
    std::optional<ChannelFileError> findTextProblem(std::string_view text) const;
    // The format's reader's read(text); text has passed findTextProblem.
    ChannelReadResult read(std::string_view text, ChannelFormat format) const;
    // The format's reader's read(text) in one pass on this thread, what
    // read() must equal.
    static ChannelReadResult readInOnePass(std::string_view text, ChannelFormat format);

private:
    TextRanges m_ranges;
};
