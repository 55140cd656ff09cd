#pragma once
// A channel or a range of channels given on the command line: "7" or
// "10-20" (both ends included, the first not above the last), each number
// as parseChannelNumber takes it.

#include <optional>
#include <string_view>

struct ChannelRange {
    int first = 1;
    int last = 1;

    bool contains(int channel) const noexcept { return first <= channel && channel <= last; }
    bool isSingle() const noexcept { return first == last; }
};

// nullopt for anything else ("0", "5-3", "-4", "3-", "a").
std::optional<ChannelRange> parseChannelRange(std::string_view text);
