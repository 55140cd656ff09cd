/*
 * Splits the text at its first '-' and lets parseChannelNumber judge each side.
 */
#include "tools/ChannelRange.h"

#include "tools/ChannelNumber.h"

std::optional<ChannelRange> parseChannelRange(std::string_view text)
{
    const std::size_t dash = text.find('-');
    std::optional<int> first = parseChannelNumber(text.substr(0, dash));
    // Without a dash the first substr took the whole text: "7" becomes 7 to 7.
    std::optional<int> last = dash == std::string_view::npos ? first : parseChannelNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last)
        return std::nullopt;
    return ChannelRange{*first, *last};
}
