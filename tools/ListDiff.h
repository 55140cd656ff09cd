#pragma once
// What changed from one list (A) to another (B), entry by entry and field by
// field, for `quorvel-store diff`.
//
// Entries are paired in this order: first the same channel with every field
// equal (unchanged, not reported); then the same fields under another channel
// (moved); then the same channel with other fields (changed, each differing
// field with the dialog's label); what is left is removed (only in A) or
// added (only in B).

#include "record/TunProgDataTag.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct FieldChange {
    std::string_view label;  // the dialog's: "Frequency", "FEC outer/inner"
    std::string before;
    std::string after;
};

struct EntryDifference {
    enum class Kind { Removed, Added, Moved, Changed };
    Kind kind = Kind::Changed;
    int channel = 0;                  // in A; in B for Added
    int movedTo = 0;                  // Moved: the channel in B
    CString name;                     // B's for Added, else A's
    std::vector<FieldChange> fields;  // Changed
};

class ListDiff {
public:
    // a and b in ascending channel order, each number once.
    static ListDiff compare(const std::vector<TunProgDataTag>& a, const std::vector<TunProgDataTag>& b);

    bool same() const noexcept { return m_differences.empty(); }
    // By channel (A's; B's for added entries).
    const std::vector<EntryDifference>& differences() const noexcept { return m_differences; }

    // Nothing when the lists are the same; else "--- A", "+++ B", one
    // paragraph an entry and a count line:
    //   changed 3  "ZDF"
    //       Frequency: 11953000 -> 11954000
    //   moved 7 -> 1  "Das Erste"
    //   removed 5  "Old"
    //   added 9  "New"
    //   1 changed, 1 moved, 1 removed, 1 added
    void print(std::ostream& out, std::string_view nameA, std::string_view nameB) const;

private:
    std::vector<EntryDifference> m_differences;
};
