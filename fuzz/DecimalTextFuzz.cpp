// parseDecimal against a plain reference: the same text must give the same
// value or the same refusal for every range the data exchange uses, and an
// accepted value always lies in its range.
//
// Input: one byte choosing the range, the rest is the text.

#include "platform/base/DecimalText.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

struct Range {
    long long minimum;
    long long maximum;
};

// clang-format off
constexpr Range kRanges[] = {
    {0, 255},                 // BYTE members
    {0, 65535},               // WORD members
    {0, 4294967295LL},        // DWORD and UINT members
    {INT_MIN, INT_MAX},       // int members
    {1, INT_MAX},             // the channel
    {LLONG_MIN, LLONG_MAX},   // the widest the parser takes
    {-5, 5},
};
// clang-format on

// The documented rule, written the slow and obvious way.
std::optional<long long> reference(std::string_view text, Range range)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        if (negative && range.minimum >= 0)
            return std::nullopt;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    __int128 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > (static_cast<__int128>(1) << 65))
            return std::nullopt;  // far outside every range
    }
    if (negative)
        value = -value;
    if (value < range.minimum || value > range.maximum)
        return std::nullopt;
    return static_cast<long long>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Range range = kRanges[data[0] % (sizeof kRanges / sizeof kRanges[0])];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<long long> parsed = parseDecimal(text, range.minimum, range.maximum);
    const std::optional<long long> expected = reference(text, range);

    if (parsed.has_value() != expected.has_value() || (parsed && *parsed != *expected))
        __builtin_trap();
    if (parsed && (*parsed < range.minimum || *parsed > range.maximum))
        __builtin_trap();
    return 0;
}
