#pragma once
// A channel number given on the command line: decimal digits only, 1 up to
// the largest int.

#include <optional>
#include <string_view>

std::optional<int> parseChannelNumber(std::string_view text);
