#pragma once
// The plain-text checks every channel file passes before its format's reader
// sees it, the walk through its lines, and the small text rules the readers
// and writers share.

#include "formats/ChannelFile.h"
#include "platform/base/DecimalText.h"
#include "platform/base/WinTypes.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest line a channel file may have. A real line is well under 1 KiB;
// the limit is generous so that very long names still fit.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// Why text is no channel file at all: empty (or only blank lines), binary
// data (NUL or other control bytes), text that is not UTF-8, a line longer
// than kMaxLineLength. nullopt when it is plain text.
std::optional<ChannelFileError> findTextProblem(std::string_view text);

// The longest name a writer puts on a line: the rest of the longest line
// any format gives an entry fits in the kilobyte left.
inline constexpr std::size_t kMaxNameLength = kMaxLineLength - 1024;

// Why no channel file can hold name, since findTextProblem would refuse the
// file it is in: a line break, another control byte than tab (ESC, say) or
// DEL, bytes that are not UTF-8, more than kMaxNameLength bytes. nullopt
// when plain text; each format has rules of its own besides (':' in zap).
// The message reads after "channel N: ".
std::optional<std::string> findNameProblem(std::string_view name);

// Lines without their ends ("\n", "\r\n"), numbered from 1.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_rest(text) {}
    // The next line; false after the last one.
    bool next(std::string_view& line);
    std::size_t lineNumber() const { return m_number; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
};

// Splits text at every separator, keeping empty fields: "a::b" gives three.
void splitFields(std::string_view text, char separator, std::vector<std::string_view>& fields);

// text without blanks and tabs at either end. Inline, by hand: every line
// of every file passes here (find_first_not_of searches its set once per
// character).
inline std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A '#' comment line: its first character after blanks and tabs is '#'. A
// writer refuses a name that would start one.
inline bool isCommentLine(std::string_view line)
{
    return trimmed(line).starts_with('#');
}

// A line the readers pass over: blank (nothing but blanks and tabs) or a
// '#' comment.
inline bool isSkippedLine(std::string_view line)
{
    const std::string_view content = trimmed(line);
    return content.empty() || content.front() == '#';
}

// Whether text holds a line break ('\n' or '\r'), in one pass: a writer
// refuses such a name (find_first_of would look its set up once a
// character).
inline bool hasLineBreak(std::string_view text)
{
    for (const char c : text) {
        if (c == '\n' || c == '\r')
            return true;
    }
    return false;
}

// Appends value in decimal digits, as the writers put every number.
inline void appendDecimal(std::string& out, unsigned long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The value of a number field from 0 to maximum, read as parseDecimal reads
// it (blanks around it and one '+' allowed); nullopt otherwise. Plain digits,
// nearly every field of a real file, are converted here without a call.
inline std::optional<DWORD> fieldNumber(std::string_view text, DWORD maximum)
{
    if (!text.empty() && text.size() <= 9) {
        DWORD value = 0;
        bool digits = true;
        for (const char c : text) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
            digits = digits && digit <= 9;
            value = value * 10 + digit;
        }
        if (digits)
            return value <= maximum ? std::optional<DWORD>(value) : std::nullopt;
    }
    const auto value = parseDecimal(text, 0, maximum);
    return value ? std::optional<DWORD>(static_cast<DWORD>(*value)) : std::nullopt;
}
