#pragma once
// Text as it may reach a terminal or a script: one line, nothing that a
// terminal obeys instead of showing, nothing that reorders what follows it.
// The one rule for every place a name is shown (quorvel-store's output, the
// scripted mode's state, the terminal UI's cells):
//
//   \\                     a backslash
//   \t \n \r               tab, line feed, carriage return
//   \xHH                   any other C0 control byte, DEL (0x7F), and every
//                          byte that is not part of valid UTF-8 (a raw C1
//                          byte 0x80..0x9F among them), in capital hex
//   \uHHHH                 the characters U+0080..U+009F (C1 controls) and
//                          the bidi embeddings, overrides and isolates
//                          U+202A..U+202E and U+2066..U+2069
//   \"                     a double quote, only with Quotes::Escaped
//
// Valid UTF-8 is strict UTF-8: no overlong forms, no surrogates, nothing
// above U+10FFFF. Everything else passes through unchanged.

#include <string>
#include <string_view>

enum class Quotes { Kept, Escaped };

// text escaped as above, appended to out (for a caller that reuses one buffer).
void appendEscapedText(std::string_view text, std::string& out, Quotes quotes = Quotes::Kept);
// The same as a new string.
std::string escapedText(std::string_view text, Quotes quotes = Quotes::Kept);
// The bytes of the longest start of escaped (text as escapedText writes
// it) of at most `limit` bytes that splits no escape.
std::size_t escapeBoundary(std::string_view escaped, std::size_t limit) noexcept;
// The length of the strict UTF-8 character at the start of text (1 to 4),
// or 0 when text starts with no valid one (or is empty).
std::size_t utf8Length(std::string_view text) noexcept;
