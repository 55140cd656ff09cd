/*
 * Turns a list into store text, one buffer per call of next(). The position between calls lives in
 * m_entry and m_stage, so a call goes on exactly where the last one ran out of room. Usual lines
 * are written whole after one check against their greatest possible size, which lets the number
 * helpers write without checking bounds themselves. Only a name too long for an empty buffer goes
 * through the Name and Tail stages. The returned view points into the one buffer, which the next
 * call overwrites.
 */
#include "boardlib/StoreWriter.h"

#include "boardlib/StoreFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The most a line takes besides its name: the channel and its tab, then 22
// numbers of at most 10 digits after a tab each, and the "\n".
constexpr std::size_t kMaxHead = 11;
constexpr std::size_t kMaxTail = 22 * 11 + 1;

// "00" to "99".
constexpr std::array<char, 200> kPairs = [] {
    // The two digits of n stand at 2 * n: 42 finds its '4' at 84 and its '2' at 85.
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Counted, not looped: the lengths of the fields vary line by line, and a
// loop's exit would be mispredicted on most of them.
inline unsigned digitCount(std::uint32_t value) noexcept
{
    // Each comparison that holds adds one digit: 5000 passes three of them and gets 4.
    return 1 + unsigned{value >= 10} + unsigned{value >= 100} + unsigned{value >= 1000} + unsigned{value >= 10000}
    + unsigned{value >= 100000} + unsigned{value >= 1000000} + unsigned{value >= 10000000}
    + unsigned{value >= 100000000} + unsigned{value >= 1000000000};
}

// Most fields are a digit or two: those take the short way.
inline char* writeNumber(char* out, std::uint32_t value) noexcept
{
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    // The digits are filled in from the right, so the length must be known first: 12345 ends at
    // out + 5 and gets 45, then 23, then the lone 1.
    char* const end = out + digitCount(value);
    char* at = end;
    while (value >= 100) {
        at -= 2;
        std::memcpy(at, &kPairs[2 * std::size_t{value % 100}], 2);
        value /= 100;
    }
    if (value >= 10) {
        at -= 2;
        std::memcpy(at, &kPairs[2 * std::size_t{value}], 2);
    } else {
        *--at = static_cast<char>('0' + value);
    }
    return end;
}

inline char* writeField(char* out, std::uint32_t value) noexcept
{
    *out = '\t';
    return writeNumber(out + 1, value);
}

inline char* writeHead(char* out, int channel) noexcept
{
    out = writeNumber(out, static_cast<std::uint32_t>(channel));  // at least 1
    *out = '\t';
    return out + 1;
}

// The order must match the header row and StoreReader::readLine, which tells fields apart by
// position alone. A field more or less also changes the 22 in kMaxTail, on which the room checks
// in next() rest.
inline char* writeTail(char* out, const ProgramFields& f) noexcept
{
    out = writeField(out, f.frequency);
    out = writeField(out, f.standard);
    out = writeField(out, f.extraInfo);
    out = writeField(out, f.progNr);
    out = writeField(out, f.tsid);
    out = writeField(out, f.nwid);
    out = writeField(out, f.serviceId);
    out = writeField(out, f.modulation);
    out = writeField(out, f.fec);
    out = writeField(out, f.symbolrate);
    out = writeField(out, f.tone22kHz);
    out = writeField(out, f.verticalPos);
    out = writeField(out, f.progType);
    out = writeField(out, f.videoPid);
    out = writeField(out, f.audioPid);
    out = writeField(out, f.pmtPid);
    out = writeField(out, f.txtPid);
    out = writeField(out, f.subtitlingPid);
    out = writeField(out, f.dataPid);
    out = writeField(out, f.ipFilter);
    out = writeField(out, f.reserved1);
    out = writeField(out, f.reserved2);
    *out = '\n';
    return out + 1;
}

}  // namespace

StoreWriter::StoreWriter(const ProgramList& list)
    : m_list(list),
      m_entry(list.begin()),
      m_buffer(std::make_unique_for_overwrite<char[]>(kChunkSize))
{}

std::string_view StoreWriter::next() noexcept
{
    char* const begin = m_buffer.get();
    char* const end = begin + kChunkSize;
    char* out = begin;
    if (m_stage == Stage::Header) {
        const std::string_view header = StoreFormat::header();
        std::memcpy(out, header.data(), header.size());
        out += header.size();
        *out++ = '\n';
        m_stage = Stage::Lines;
    }
    const ProgramList::const_iterator last = m_list.end();
    for (; m_entry != last; ++m_entry) {
        const ProgramList::Entry entry = *m_entry;
        if (m_stage == Stage::Lines) {
            // An escaped name takes at most twice its size.
            const auto room = static_cast<std::size_t>(end - out);
            // The first test keeps the unsigned subtraction from wrapping when fewer than 254
            // bytes are left. In an empty buffer a name of up to (262144 - 254) / 2 = 130945 bytes
            // passes.
            if (room >= kMaxHead + kMaxTail && entry.name.size() <= (room - kMaxHead - kMaxTail) / 2) {
                out = writeHead(out, entry.channel);
                std::size_t done = 0;
                out = StoreFormat::escapeName(entry.name, done, out, end);
                out = writeTail(out, entry.fields);
                continue;
            }
            // Leaving the loop by break skips ++m_entry, so the next call meets the same entry
            // with an empty buffer.
            if (out != begin)
                break;  // the line starts the next piece
            // A name too long for one buffer.
            out = writeHead(out, entry.channel);
            m_nameDone = 0;
            m_stage = Stage::Name;
        }
        if (m_stage == Stage::Name) {
            // Continues at m_nameDone and moves it on; while part of the name is left, the stage
            // stays Name and the next call resumes there.
            out = StoreFormat::escapeName(entry.name, m_nameDone, out, end);
            if (m_nameDone != entry.name.size())
                break;
            m_stage = Stage::Tail;
        }
        // The tail is not split: with fewer than 243 bytes left it waits in Stage::Tail for the
        // next call, whose empty buffer has room for it.
        if (static_cast<std::size_t>(end - out) < kMaxTail)
            break;
        out = writeTail(out, entry.fields);
        m_stage = Stage::Lines;
    }
    return std::string_view(begin, static_cast<std::size_t>(out - begin));
}
