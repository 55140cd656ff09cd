#pragma once
// What changed from one list (A) to another (B), entry by entry and field by
// field, for `quorvel-store diff`.
//
// Entries are paired in this order: first the same channel with every field
// equal (unchanged, not reported); then the same fields under another channel
// (moved; among equal entries the lowest channels pair first); then the same
// channel with other fields (changed, each differing field with the dialog's
// label); what is left is removed (only in A) or added (only in B).
//
// The comparison keeps one small record a difference and refers to the
// entries of both lists, which must outlive it; the fields' texts are made
// only when printed.

#include "record/TunProgDataTag.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

class ListDiff {
public:
    // a and b in ascending channel order, each number once; both are kept
    // by reference.
    static ListDiff compare(std::span<const TunProgDataTag> a, std::span<const TunProgDataTag> b);

    bool same() const noexcept { return m_differences.empty(); }

    // Nothing when the lists are the same; else "--- A", "+++ B", one
    // paragraph an entry, by channel (A's; B's for added entries; at one
    // channel a move from it comes before what took its place), and a count
    // line:
    //   changed 3  "ZDF"
    //       Frequency: 11953000 -> 11954000
    //   moved 7 -> 1  "Das Erste"
    //   removed 5  "Old"
    //   added 9  "New"
    //   1 changed, 1 moved, 1 removed, 1 added
    void print(std::ostream& out, std::string_view nameA, std::string_view nameB) const;

private:
    enum class Kind : std::uint8_t { Removed, Added, Moved, Changed };
    // The entries by their index: a[inA] (b[inB] for Added); Moved and
    // Changed pair it with b[inB].
    struct Difference {
        std::uint32_t inA;
        std::uint32_t inB;
        Kind kind;
    };

    std::span<const TunProgDataTag> m_a;
    std::span<const TunProgDataTag> m_b;
    std::vector<Difference> m_differences;
};
