#pragma once
// Where a reader puts its entries' names. CString's table is not
// thread-safe, so a reader on a worker thread (a range of a large text)
// must not make one: it keeps the names apart, one after the other in one
// buffer, and the calling thread gives them to the entries afterwards,
// reading that buffer from start to end. A reader on the calling thread
// puts each name into its entry at once.

#include "record/TunProgDataTag.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class EntryNames {
public:
    enum class Keep { InEntries, Apart };

    EntryNames() = default;
    explicit EntryNames(Keep keep) : m_keep(keep) {}

    // Names the reader's next entry, which is then entries[size()].
    void name(TunProgDataTag& entry, std::string_view text)
    {
        if (m_keep == Keep::InEntries) {
            entry.strName = text;
            return;
        }
        m_text.append(text);
        m_ends.push_back(m_text.size());
    }

    // Keep::Apart: how many names were kept.
    std::size_t size() const { return m_ends.size(); }
    // Keep::Apart: gives entries[i] the i-th name kept, for every i below
    // entries.size() (at most size()); on the thread that owns the strings.
    // Keep::InEntries: nothing, the entries have them.
    void giveTo(std::span<TunProgDataTag> entries) const;

private:
    Keep m_keep = Keep::InEntries;
    std::string m_text;               // Keep::Apart: the names, one after the other
    std::vector<std::size_t> m_ends;  // where each ends in m_text
};
