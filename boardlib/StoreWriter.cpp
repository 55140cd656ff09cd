#include "boardlib/StoreWriter.h"

#include "boardlib/StoreFormat.h"

#include <charconv>
#include <cstring>

namespace {

// The most a line takes besides its name: the channel and its tab, then 22
// numbers of at most 10 digits after a tab each, and the "\n".
constexpr std::size_t kMaxHead = 11;
constexpr std::size_t kMaxTail = 22 * 11 + 1;

template <typename T>
char* writeNumber(char* out, T value) noexcept
{
    return std::to_chars(out, out + 10, value).ptr;
}

template <typename T>
char* writeField(char* out, T value) noexcept
{
    *out = '\t';
    return writeNumber(out + 1, value);
}

char* writeHead(char* out, int channel) noexcept
{
    out = writeNumber(out, channel);
    *out = '\t';
    return out + 1;
}

char* writeTail(char* out, const ProgramFields& f) noexcept
{
    // BYTE would go out as a character: widen it to a number first.
    out = writeField(out, f.frequency);
    out = writeField(out, f.standard);
    out = writeField(out, f.extraInfo);
    out = writeField(out, f.progNr);
    out = writeField(out, f.tsid);
    out = writeField(out, f.nwid);
    out = writeField(out, f.serviceId);
    out = writeField(out, unsigned{f.modulation});
    out = writeField(out, unsigned{f.fec});
    out = writeField(out, f.symbolrate);
    out = writeField(out, unsigned{f.tone22kHz});
    out = writeField(out, unsigned{f.verticalPos});
    out = writeField(out, unsigned{f.progType});
    out = writeField(out, f.videoPid);
    out = writeField(out, f.audioPid);
    out = writeField(out, f.pmtPid);
    out = writeField(out, f.txtPid);
    out = writeField(out, f.subtitlingPid);
    out = writeField(out, f.dataPid);
    out = writeField(out, unsigned{f.ipFilter});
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
            if (room >= kMaxHead + kMaxTail && entry.name.size() <= (room - kMaxHead - kMaxTail) / 2) {
                out = writeHead(out, entry.channel);
                std::size_t done = 0;
                out = StoreFormat::escapeName(entry.name, done, out, end);
                out = writeTail(out, entry.fields);
                continue;
            }
            if (out != begin)
                break;  // the line starts the next piece
            // A name too long for one buffer.
            out = writeHead(out, entry.channel);
            m_nameDone = 0;
            m_stage = Stage::Name;
        }
        if (m_stage == Stage::Name) {
            out = StoreFormat::escapeName(entry.name, m_nameDone, out, end);
            if (m_nameDone != entry.name.size())
                break;
            m_stage = Stage::Tail;
        }
        if (static_cast<std::size_t>(end - out) < kMaxTail)
            break;
        out = writeTail(out, entry.fields);
        m_stage = Stage::Lines;
    }
    return std::string_view(begin, static_cast<std::size_t>(out - begin));
}
