/*
 * Cuts a long text into pieces for parallel reading, moving each cut to a line start, and limits
 * the thread count to the number of pieces.
 */
#include "formats/TextRanges.h"

#include "formats/InOrderJobs.h"

#include <algorithm>
#include <climits>

TextRanges::TextRanges(std::size_t smallest, std::size_t rangeSize, unsigned threads)
    : m_smallest(smallest),
      m_rangeSize(std::max<std::size_t>(rangeSize, 1)),
      m_threads(threads)
{}

std::vector<std::string_view> TextRanges::cut(std::string_view text, Start start) const
{
    std::vector<std::string_view> ranges;
    if (text.size() < m_smallest || text.size() > static_cast<std::size_t>(INT_MAX) || text.size() <= m_rangeSize) {
        ranges.push_back(text);
        return ranges;
    }
    const std::size_t count = text.size() / m_rangeSize;
    ranges.reserve(count);
    std::size_t begin = 0;
    for (std::size_t k = 1; k < count; ++k) {
        // The first place at or after the k-th share of the text (and after
        // the range begun last) where a range may begin.
        const std::size_t share = std::max(text.size() / count * k, begin + 1);
        // The search starts one byte early so that a line beginning exactly at share counts: with
        // share 100 and '\n' at 99, the range begins at 100. As share is at least begin + 1, share
        // - 1 cannot wrap.
        const std::size_t lineEnd = start == Start::AnyLine ? text.find('\n', share - 1) : text.find("\n[", share - 1);
        // A '\n' that is the text's last byte would leave an empty last range, so the rest stays
        // in one piece.
        if (lineEnd == std::string_view::npos || lineEnd + 1 == text.size())
            break;
        ranges.push_back(text.substr(begin, lineEnd + 1 - begin));
        begin = lineEnd + 1;
    }
    ranges.push_back(text.substr(begin));
    return ranges;
}

unsigned TextRanges::threads(std::size_t textSize, std::size_t ranges) const
{
    if (ranges <= 1)
        return 1;
    constexpr std::size_t kPerThread = std::size_t{512} << 10;
    const unsigned wanted = m_threads != 0 ? m_threads : InOrderJobs::threadsFor(textSize, kPerThread);
    return static_cast<unsigned>(std::min<std::size_t>(wanted, ranges));
}
