#include "tools/DisplayWidth.h"

#include <cwchar>
#include <wchar.h>

namespace DisplayWidth {

namespace {

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

// The columns of the character at the start of text, and how many bytes it
// took (at least one).
std::size_t nextCharacter(std::string_view text, std::size_t& length)
{
    std::mbstate_t state{};
    wchar_t character = 0;
    length = std::mbrtowc(&character, text.data(), text.size(), &state);
    if (length == 0 || length > text.size()) {
        // Not a character of this locale: one column for each UTF-8 lead byte.
        length = 1;
        return (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80 ? 1 : 0;
    }
    const int width = ::wcwidth(character);
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

std::size_t columns(std::string_view text)
{
    std::size_t total = 0;
    while (!text.empty()) {
        std::size_t ascii = 0;
        while (ascii < text.size() && isAscii(text[ascii]))
            ++ascii;
        total += ascii;
        text.remove_prefix(ascii);
        if (text.empty())
            break;
        std::size_t length = 0;
        total += nextCharacter(text, length);
        text.remove_prefix(length);
    }
    return total;
}

std::size_t columnsByLocale(std::string_view text)
{
    std::size_t total = 0;
    while (!text.empty()) {
        std::size_t length = 0;
        total += nextCharacter(text, length);
        text.remove_prefix(length);
    }
    return total;
}

std::size_t prefixFitting(std::string_view text, std::size_t limit)
{
    std::size_t total = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        const std::size_t width = isAscii(text[at]) ? 1 : nextCharacter(text.substr(at), length);
        if (total + width > limit)
            break;
        total += width;
        at += length;
    }
    // Whatever the locale made of the bytes, no UTF-8 sequence is split.
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

}  // namespace DisplayWidth
