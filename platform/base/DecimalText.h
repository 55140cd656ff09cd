#pragma once
// Decimal text as the data exchange reads and writes it.

#include <optional>
#include <string_view>

// The value of text when it is a decimal number within [minimum, maximum]:
// blanks and tabs around it are allowed, one '+' or, when minimum < 0, one '-'
// before the digits. Anything else, including empty text, gives nullopt.
std::optional<long long> parseDecimal(std::string_view text, long long minimum, long long maximum);
