#pragma once
// Where a large text is cut so that its pieces can be read at once on
// several threads: at line starts, each range then read as a text of its
// own and the results joined in order (RangedReader). A text below
// `smallest` bytes, or above INT_MAX (where a count of entries could pass
// what one reading checks), stays in one piece.

#include <cstddef>
#include <string_view>
#include <vector>

class TextRanges {
public:
    // Where a range may begin: at any line's start, or only at a line that
    // starts with '[' (a dvbv5 channel's first line).
    enum class Start { AnyLine, SectionLine };

    // What the programs use: texts from 2 MiB on, in ranges of about
    // 128 KiB (small, so that the calling thread can begin joining soon),
    // on a thread for every 512 KiB as far as the machine has them
    // (InOrderJobs::threadsFor).
    TextRanges() = default;
    // For tests: texts from `smallest` bytes on, ranges of about rangeSize
    // bytes (at least 1), on `threads` threads (0: as the machine has them).
    TextRanges(std::size_t smallest, std::size_t rangeSize, unsigned threads);

    // The ranges in text order; together they are the text. Each but the
    // first begins where `start` allows, each but the last ends with '\n'.
    // One range (the text) when it is not cut.
    std::vector<std::string_view> cut(std::string_view text, Start start) const;
    // The threads to read `ranges` ranges of the text on, the caller's
    // included.
    unsigned threads(std::size_t textSize, std::size_t ranges) const;

private:
    std::size_t m_smallest = std::size_t{2} << 20;
    std::size_t m_rangeSize = std::size_t{128} << 10;
    unsigned m_threads = 0;
};
