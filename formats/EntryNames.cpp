/*
 * Gives names kept apart to their entries in one walk, each name starting where the one before it
 * ended.
 */
#include "formats/EntryNames.h"

#include <cassert>

void EntryNames::giveTo(std::span<TunProgDataTag> entries) const
{
    if (m_keep == Keep::InEntries)
        return;
    assert(entries.size() <= m_ends.size() && "names given that were not kept");
    std::size_t begin = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Ends 3 and 7 give bytes 0 to 2 and 3 to 6.
        entries[i].strName = std::string_view(m_text).substr(begin, m_ends[i] - begin);
        begin = m_ends[i];
    }
}
