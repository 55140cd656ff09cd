#pragma once
// The columns a terminal gives text, as the calling thread's LC_CTYPE locale
// counts them (see uselocale): a wide (East Asian) character takes two, a
// combining mark none. Where the locale cannot read the text (it is not a
// UTF-8 locale) or knows no width for a character, each character takes one
// column; a byte that starts no character of the locale takes one column if
// it could lead a UTF-8 sequence and none if it continues one.

#include <cstddef>
#include <string_view>

namespace DisplayWidth {

// Every ASCII byte takes one column in every locale the system has, so a
// run of them is counted without asking the locale; the rest character by
// character as columnsByLocale does.
std::size_t columns(std::string_view text);

// The locale asked about every character, ASCII or not: what columns()
// must always agree with.
std::size_t columnsByLocale(std::string_view text);

// The bytes of the longest start of text that takes at most `limit`
// columns, counted as columns() counts them: whole characters only, a
// character of no columns (a combining mark) kept with the one before it.
std::size_t prefixFitting(std::string_view text, std::size_t limit);

}  // namespace DisplayWidth
