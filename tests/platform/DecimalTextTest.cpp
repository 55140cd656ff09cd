// parseDecimal: the numbers data exchange accepts, and everything it refuses.

#include "platform/base/DecimalText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

struct Range {
    long long minimum;
    long long maximum;
};

struct DecimalRow {
    const char* text;
    Range range;
    std::optional<long long> expected;  // nullopt: refused
};

constexpr long long kUintMax = UINT32_MAX;
constexpr std::nullopt_t kRefused = std::nullopt;

// The member ranges the data exchange uses, and the widest one.
constexpr Range kInt{INT_MIN, INT_MAX};
constexpr Range kUint{0, kUintMax};
constexpr Range kByte{0, 255};
constexpr Range kLongLong{LLONG_MIN, LLONG_MAX};

// clang-format off
const DecimalRow kRows[] = {
    // Plain numbers, blanks and tabs around them, one plus sign.
    {"0", kUint, 0},
    {"42", kInt, 42},
    {"007", kByte, 7},
    {"  42", kUint, 42},
    {"42 \t", kUint, 42},
    {"\t 42\t ", kInt, 42},
    {"+42", kUint, 42},
    {" +42 ", kInt, 42},
    {"+0", kByte, 0},
    // A minus sign only where the range goes below zero.
    {"-42", kInt, -42},
    {" -42\t", kInt, -42},
    {"-0", kInt, 0},
    {"-1", kUint, kRefused},
    {"-0", kUint, kRefused},
    {"-1", kByte, kRefused},
    // Boundaries, exactly.
    {"-2147483648", kInt, INT_MIN},
    {"2147483647", kInt, INT_MAX},
    {"-2147483649", kInt, kRefused},
    {"2147483648", kInt, kRefused},
    {"4294967295", kUint, kUintMax},
    {"4294967296", kUint, kRefused},
    {"255", kByte, 255},
    {"256", kByte, kRefused},
    {"00000000000000000000255", kByte, 255},
    {"-9223372036854775808", kLongLong, LLONG_MIN},
    {"9223372036854775807", kLongLong, LLONG_MAX},
    {"9223372036854775808", kLongLong, kRefused},
    {"-9223372036854775809", kLongLong, kRefused},
    {"99999999999999999999999", kInt, kRefused},
    {"99999999999999999999999", kUint, kRefused},
    {"99999999999999999999999", kLongLong, kRefused},
    {"-99999999999999999999999", kLongLong, kRefused},
    // Ranges that do not start at zero hold at both ends, on both sides of it.
    {"4", {5, 10}, kRefused},
    {"5", {5, 10}, 5},
    {"10", {5, 10}, 10},
    {"11", {5, 10}, kRefused},
    {"-11", {-10, -5}, kRefused},
    {"-10", {-10, -5}, -10},
    {"-5", {-10, -5}, -5},
    {"-4", {-10, -5}, kRefused},
    {"-0", {-10, -5}, kRefused},
    {"3", {-10, -5}, kRefused},
    // Not a number.
    {"", kInt, kRefused},
    {" ", kInt, kRefused},
    {" \t\t ", kUint, kRefused},
    {"12a", kUint, kRefused},
    {"a12", kUint, kRefused},
    {"1 2", kUint, kRefused},
    {"1\t2", kUint, kRefused},
    {"0x10", kUint, kRefused},
    {"1e3", kUint, kRefused},
    {"1.0", kUint, kRefused},
    {"1,000", kUint, kRefused},
    {"--1", kInt, kRefused},
    {"++1", kInt, kRefused},
    {"+-1", kInt, kRefused},
    {"-+1", kInt, kRefused},
    {"- 1", kInt, kRefused},
    {"+ 1", kInt, kRefused},
    {"1-", kInt, kRefused},
    {"-", kInt, kRefused},
    {"+", kInt, kRefused},
    {"\n1", kInt, kRefused},   // only blanks and tabs count as space
    {"1\r", kInt, kRefused},
    {"\xD9\xA3", kInt, kRefused},  // ARABIC-INDIC DIGIT THREE
    {"\xEF\xBC\x91", kInt, kRefused},  // FULLWIDTH DIGIT ONE
    {"1\xC2\xA0", kInt, kRefused},  // a no-break space after the digits
};
// clang-format on

TEST(ParseDecimal, AcceptsExactlyDecimalNumbersWithinTheRange)
{
    for (const DecimalRow& row : kRows) {
        SCOPED_TRACE("\"" + std::string(row.text) + "\" in [" + std::to_string(row.range.minimum) + ", "
            + std::to_string(row.range.maximum) + "]");
        EXPECT_EQ(parseDecimal(row.text, row.range.minimum, row.range.maximum), row.expected);
    }
}

TEST(ParseDecimal, ReadsOnlyTheViewItIsGiven)
{
    // The digits after the view's end must not be read.
    const std::string text = "25599";
    EXPECT_EQ(parseDecimal(std::string_view(text).substr(0, 3), 0, 255), 255);
}

}  // namespace
