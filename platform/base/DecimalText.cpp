/*
 * Reads a decimal number strictly: it trims blanks, takes one sign, parses the digits unsigned and
 * then applies the range for that sign.
 */
#include "platform/base/DecimalText.h"

#include <charconv>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<long long> parseDecimal(std::string_view text, long long minimum, long long maximum)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // With no negative values in range even "-0" is refused.
        if (negative && minimum >= 0)
            return std::nullopt;
        text.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "-", "+ 5" and "--5" end here.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;

    // Parse the magnitude unsigned, so that any digit string that overflows
    // is refused instead of wrapping.
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Parsing stops at the first non-digit, so "12a" leaves end short of the text's end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;

    if (negative) {
        const auto limit = static_cast<unsigned long long>(-(minimum + 1)) + 1;  // |minimum| without overflow
        if (magnitude > limit)
            return std::nullopt;
        // A magnitude of 2^63 does not fit long long, so negate one less and subtract one: -(2^63
        // - 1) - 1. Zero is taken apart because magnitude - 1 would wrap.
        const long long value = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
        if (value > maximum)  // a range that lies wholly below zero
            return std::nullopt;
        return value;
    }
    // Test the sign of maximum first: cast to unsigned, a negative one would become a huge limit.
    if (maximum < 0 || magnitude > static_cast<unsigned long long>(maximum))
        return std::nullopt;
    const auto value = static_cast<long long>(magnitude);
    if (value < minimum)
        return std::nullopt;
    return value;
}
