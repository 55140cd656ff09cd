#include "formats/RangedReader.h"

#include "formats/Dvbv5Reader.h"
#include "formats/EntryNames.h"
#include "formats/InOrderJobs.h"
#include "formats/TextLines.h"
#include "formats/VdrReader.h"
#include "formats/ZapReader.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <span>
#include <vector>

namespace {

// What one range's reader gave.
struct RangeRead {
    ChannelReadResult result;
    EntryNames names;
    std::size_t lineBreaks = 0;
    long long next = 1;  // VDR: the number after the range, as its reader counted
};

// The results of the ranges joined so far.
struct Joined {
    ChannelReadResult result;
    std::size_t lineBreaks = 0;  // the lines before the next range
    long long next = 1;          // VDR: the next channel's number
};

// On a worker thread: no CString is made (the names are kept apart).
template <typename Reader>
void readRangeWith(Reader& reader, std::string_view range, RangeRead& read)
{
    read.result = reader.read(range);
    read.names = reader.takeNames();
}

RangeRead readRange(std::string_view range, ChannelFormat format)
{
    RangeRead read;
    switch (format) {
    case ChannelFormat::Vdr: {
        VdrReader reader(1, EntryNames::Keep::Apart);
        readRangeWith(reader, range, read);
        read.next = reader.nextNumber();
        break;
    }
    case ChannelFormat::Dvbv5: {
        Dvbv5Reader reader(EntryNames::Keep::Apart);
        readRangeWith(reader, range, read);
        break;
    }
    case ChannelFormat::Zap: {
        ZapReader reader(EntryNames::Keep::Apart);
        readRangeWith(reader, range, read);
        break;
    }
    }
    read.lineBreaks = static_cast<std::size_t>(std::count(range.begin(), range.end(), '\n'));
    return read;
}

// Gives a VDR range's entries their numbers in the whole text, going on
// from next; false, with nothing changed, when a number would pass INT_MAX
// in the range (then its lines must be read knowing the number they begin
// at). Each entry's number is the larger of the one after the entry before
// it and its reader's, which only a ":@N" makes larger than that reader's
// count; the range's reader's next number likewise stands for a ":@N"
// after its last entry.
bool numberVdrRange(RangeRead& range, long long& next)
{
    std::vector<TunProgDataTag>& entries = range.result.entries;
    long long last = next;
    for (const TunProgDataTag& entry : entries)
        last = std::max<long long>(last, entry.nChannel) + 1;
    last = std::max(last, range.next);
    if (last > INT_MAX)
        return false;
    for (TunProgDataTag& entry : entries) {
        const long long number = std::max<long long>(next, entry.nChannel);
        entry.nChannel = static_cast<int>(number);
        next = number + 1;
    }
    next = last;
    return true;
}

// dvbv5 and zap: a range's entries are numbered 1, 2, 3 ... after those
// before it.
void numberCountedRange(RangeRead& range, std::size_t before)
{
    for (TunProgDataTag& entry : range.result.entries)
        entry.nChannel += static_cast<int>(before);
}

void joinLosses(std::vector<ChannelLoss>& into, std::vector<ChannelLoss>& from)
{
    for (ChannelLoss& loss : from) {
        const auto same
            = std::find_if(into.begin(), into.end(), [&](const ChannelLoss& kind) { return kind.what == loss.what; });
        if (same == into.end())
            into.push_back(std::move(loss));
        else
            same->entries += loss.entries;
    }
}

// Appends a numbered range (its lines counted from its own first) and gives
// its entries their names. On the calling thread.
void join(Joined& joined, RangeRead& range)
{
    ChannelReadResult& into = joined.result;
    ChannelReadResult& from = range.result;
    const std::size_t first = into.entries.size();
    into.entries.insert(
        into.entries.end(), std::make_move_iterator(from.entries.begin()), std::make_move_iterator(from.entries.end()));
    range.names.giveTo(std::span(into.entries).subspan(first));
    const std::size_t offset = joined.lineBreaks;
    for (const std::size_t line : from.lines)
        into.lines.push_back(line + offset);
    for (ChannelFileError& error : from.errors) {
        if (error.line != 0)
            error.line += offset;
        into.errors.push_back(std::move(error));
    }
    joinLosses(into.losses, from.losses);
    joined.lineBreaks += range.lineBreaks;
}

}  // namespace

std::optional<ChannelFileError> RangedReader::findTextProblem(std::string_view text) const
{
    const std::vector<std::string_view> ranges = m_ranges.cut(text, TextRanges::Start::AnyLine);
    if (ranges.size() == 1)
        return ::findTextProblem(text);
    std::vector<TextPieceCheck> checks(ranges.size());
    InOrderJobs jobs(ranges.size(), m_ranges.threads(text.size(), ranges.size()),
        [&](std::size_t i) { checks[i] = checkTextPiece(ranges[i]); });
    std::size_t lineBreaks = 0;
    bool blank = true;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        jobs.waitFor(i);
        TextPieceCheck& check = checks[i];
        if (check.problem) {
            // The first problem in the text: what comes after it is not looked at.
            jobs.stop();
            check.problem->line += lineBreaks;
            return std::move(check.problem);
        }
        lineBreaks += check.lineBreaks;
        blank = blank && check.blank;
    }
    return emptyTextProblem(blank);
}

ChannelReadResult RangedReader::read(std::string_view text, ChannelFormat format) const
{
    const TextRanges::Start start
        = format == ChannelFormat::Dvbv5 ? TextRanges::Start::SectionLine : TextRanges::Start::AnyLine;
    const std::vector<std::string_view> ranges = m_ranges.cut(text, start);
    if (ranges.size() == 1)
        return readInOnePass(text, format);

    std::vector<RangeRead> reads(ranges.size());
    InOrderJobs jobs(ranges.size(), m_ranges.threads(text.size(), ranges.size()),
        [&](std::size_t i) { reads[i] = readRange(ranges[i], format); });
    Joined joined;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        jobs.waitFor(i);
        RangeRead& range = reads[i];
        if (i == 0) {
            // As many entries in every range as in the first (the ranges
            // are about as long), against growing.
            const std::size_t guess = range.result.entries.size() * ranges.size();
            joined.result.entries.reserve(guess);
            joined.result.lines.reserve(guess);
        }
        if (format == ChannelFormat::Vdr && !numberVdrRange(range, joined.next)) {
            // Every channel line from here on may depend on the number
            // passing INT_MAX: one reader reads them all, on this thread.
            jobs.stop();
            const auto begin = static_cast<std::size_t>(ranges[i].data() - text.data());
            VdrReader reader(joined.next);
            RangeRead rest;
            rest.result = reader.read(text.substr(begin));
            join(joined, rest);
            break;
        }
        if (format != ChannelFormat::Vdr)
            numberCountedRange(range, joined.result.entries.size());
        join(joined, range);
        range = RangeRead{};  // its memory back now, not at the end
    }
    return std::move(joined.result);
}

ChannelReadResult RangedReader::readInOnePass(std::string_view text, ChannelFormat format)
{
    switch (format) {
    case ChannelFormat::Vdr:
        return VdrReader().read(text);
    case ChannelFormat::Dvbv5:
        return Dvbv5Reader().read(text);
    case ChannelFormat::Zap:
        return ZapReader().read(text);
    }
    return {};
}
