/*
 * Turns a program list into store text and back. Whole texts pass through StoreWriter, whose
 * pieces are joined, or StoreReader, which takes the text and gives its verdict at the end. Names
 * have their own pair of routines, escapeName and unescapeName, which undo each other over the
 * same five bytes, so a tab or newline in a name cannot break up a row.
 */
#include "boardlib/StoreFormat.h"

#include "boardlib/StoreReader.h"
#include "boardlib/StoreWriter.h"

#include <array>
#include <cstring>

namespace {

constexpr std::string_view kHeader = "Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\t"
                                     "Modulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\t"
                                     "PMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2";

// The letter after the backslash for each byte that is written escaped, 0
// for the bytes that stand for themselves.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> table{};
    table['\\'] = '\\';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\r'] = 'r';
    // The digit character, not the value 0, which marks a plain byte in this table.
    table['\0'] = '0';
    return table;
}();

inline char escapeOf(char c) noexcept
{
    // Where char is signed, a byte of 0x80 or more would index below the table without the cast.
    return kEscapes[static_cast<unsigned char>(c)];
}

}  // namespace

std::string_view StoreFormat::header() noexcept
{
    return kHeader;
}

std::string StoreFormat::format(const ProgramList& list)
{
    StoreWriter writer(list);
    std::string out;
    for (std::string_view piece = writer.next(); !piece.empty(); piece = writer.next())
        out += piece;
    return out;
}

std::optional<ProgramList> StoreFormat::parse(std::string_view text)
{
    StoreReader reader;
    if (!text.empty())
        reader.take(text);
    // With an empty text the reader has been given no piece, and finish() alone decides the
    // result.
    return reader.finish();
}

char* StoreFormat::escapeName(std::string_view name, std::size_t& done, char* out, char* end) noexcept
{
    const char* in = name.data() + done;
    const char* const last = name.data() + name.size();
    while (in != last && out != end) {
        // The plain run, as far as the output has room.
        const std::size_t room
            = std::min<std::size_t>(static_cast<std::size_t>(last - in), static_cast<std::size_t>(end - out));
        std::size_t run = 0;
        while (run != room && escapeOf(in[run]) == 0)
            ++run;
        std::memcpy(out, in, run);
        in += run;
        out += run;
        // With one byte of room left an escape is not split: done stays at the byte to escape. A
        // caller must offer at least two bytes to be sure of progress.
        if (in == last || end - out < 2)
            break;
        if (const char letter = escapeOf(*in); letter != 0) {
            out[0] = '\\';
            out[1] = letter;
            out += 2;
            ++in;
        }
    }
    done = static_cast<std::size_t>(in - name.data());
    return out;
}

bool StoreFormat::unescapeName(std::string_view field, std::string& name)
{
    // Plain runs are appended whole, with one escape decoded between them: A, backslash, t, B
    // appends A, then a tab, then B.
    std::size_t i = 0;
    while (i < field.size()) {
        // Copy the run up to the next byte that needs a look.
        std::size_t run = i;
        while (run < field.size() && !stopsName(field[run]))
            ++run;
        name.append(field.data() + i, run - i);
        if (run == field.size())
            break;
        if (field[run] != '\\' || run + 1 == field.size())
            return false;  // a raw tab, newline, CR or NUL (the writer escapes them), or a lone backslash
        switch (field[run + 1]) {
        case '\\':
            name += '\\';
            break;
        case 't':
            name += '\t';
            break;
        case 'n':
            name += '\n';
            break;
        case 'r':
            name += '\r';
            break;
        case '0':
            name += '\0';
            break;
        default:
            return false;
        }
        i = run + 2;
    }
    return true;
}
