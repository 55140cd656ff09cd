#include "formats/LossTally.h"

void LossTally::note(std::string_view what)
{
    // A handful of kinds at most: a linear search beats a map here.
    for (Kind& kind : m_kinds) {
        if (kind.loss.what == what) {
            if (kind.lastEntry != m_entry) {
                kind.lastEntry = m_entry;
                ++kind.loss.entries;
            }
            return;
        }
    }
    m_kinds.push_back(Kind{ChannelLoss{std::string(what), 1}, m_entry});
}

std::vector<ChannelLoss> LossTally::take()
{
    std::vector<ChannelLoss> losses;
    losses.reserve(m_kinds.size());
    for (Kind& kind : m_kinds)
        losses.push_back(std::move(kind.loss));
    m_kinds.clear();
    return losses;
}
