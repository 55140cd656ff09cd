#pragma once
// DVB_SetDBProgDataList's and DVB_ReplaceDBProgData's work: records as a new
// list ordered by channel, built beside the list in memory so that a refusal
// or a failed allocation leaves that one untouched.
//
// Records in ascending channel order (as a channel file's nearly always are)
// are cut into ranges of whole blocks, and up to `threads` threads append a
// range each into a list of its own, the lists sharing one pool of slabs
// (ProgramList::sibling); the lists are then joined in order, in O(blocks).
// Every thread is joined before build returns. Records in any other order
// are sorted and appended on the calling thread. Either way the list, and
// the code of a refusal, are what appending the records one by one in
// channel order gives.
//
// The threads read each record's name through CString::view, which only
// reads the string table and touches no handle: no reference is taken,
// given back or copied there. That is safe because nothing changes the table
// meanwhile: the caller's thread builds a range itself and then waits for
// the others, all inside one board call, and the board library's calls come
// from one thread.

#include "board/DvbBoard.h"
#include "boardlib/ProgramList.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class ListBuilder {
public:
    // How the records are cut: a range holds at least `records` records and
    // at most `threads` ranges are built at once. A range starts at a
    // multiple of ProgramList::kBlockSize when `records` is at least that
    // (then every block but the last is full, as when appending one by one).
    // threads 0: one per core, up to six.
    struct Ranges {
        std::size_t records = 64 * ProgramList::kBlockSize;
        unsigned threads = 0;
    };

    ListBuilder() noexcept = default;
    explicit ListBuilder(Ranges ranges) noexcept : m_ranges(ranges) {}

    // DVB_OK and the new list in result, or the first code that applies
    // (result untouched then): DVB_ERR_BAD_CHANNEL for a channel below 1,
    // DVB_ERR_CHANNEL_IN_USE for a channel twice. Throws std::bad_alloc.
    DVBErrReturn build(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result);

    // How many ranges the last build built at once (1: on the calling thread
    // alone, as for records out of order); for tests.
    std::size_t rangesBuilt() const noexcept { return m_rangesBuilt; }

private:
    // Sorts (unless in order already) and appends on the calling thread.
    static DVBErrReturn buildInOrder(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result);
    // Where each range begins, and the end after the last.
    std::vector<std::size_t> rangeStarts(std::size_t records) const;

    Ranges m_ranges{};
    std::size_t m_rangesBuilt = 0;
};
