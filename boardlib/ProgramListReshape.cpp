// ProgramList::reshape: many entries renumbered, reordered or removed at
// once inside the list's own blocks. Every allocation comes first (the plan
// of the moves, the blocks' new long names); the moves themselves cannot fail.

#include "boardlib/ProgramList.h"

#include <algorithm>
#include <cstring>

struct ProgramList::Reshaping {
    std::vector<std::uint32_t> firstPlace;  // per block: the place of its first entry
    std::vector<std::uint32_t> newCount;    // per block: how many entries it keeps
    std::vector<std::uint32_t> destFirst;   // per block: the first new position it holds
    std::vector<std::uint32_t> target;      // per new position: its slot (block * kBlockSize + index)
    std::vector<std::uint32_t> source;      // per new position: the slot its entry comes from
    std::vector<bool> kept;                 // per place: whether a placement names it
    std::vector<bool> done;                 // per new position: its entry is in place

    static std::uint32_t blockOf(std::uint32_t slot) noexcept { return static_cast<std::uint32_t>(slot / kBlockSize); }
    static std::uint32_t indexOf(std::uint32_t slot) noexcept { return static_cast<std::uint32_t>(slot % kBlockSize); }
    // Whether the slot's entry stays (moves to some new position).
    bool isSource(std::uint32_t slot) const noexcept { return kept[firstPlace[blockOf(slot)] + indexOf(slot)]; }
    // Whether some entry ends in the slot, and which new position that is.
    bool isTarget(std::uint32_t slot) const noexcept { return indexOf(slot) < newCount[blockOf(slot)]; }
    std::uint32_t positionAt(std::uint32_t slot) const noexcept { return destFirst[blockOf(slot)] + indexOf(slot); }
};

void ProgramList::reshape(std::span<const Placement> placements)
{
    // The blocks keep their order and each keeps as many entries as stay in
    // it: new position k lies in the block where the k-th kept entry lies now.
    Reshaping r;
    const std::size_t blocks = m_blocks.size();
    r.firstPlace.resize(blocks);
    r.newCount.assign(blocks, 0);
    r.destFirst.resize(blocks);
    r.kept.assign(m_size, false);
    r.done.assign(placements.size(), false);
    std::uint32_t place = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        r.firstPlace[b] = place;
        place += m_blocks[b]->count;
    }
    for (const Placement& p : placements)
        r.kept[p.second] = true;
    std::uint32_t position = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::uint32_t i = 0; i < m_blocks[b]->count; ++i)
            r.newCount[b] += r.kept[r.firstPlace[b] + i] ? 1 : 0;
        r.destFirst[b] = position;
        position += r.newCount[b];
    }
    r.target.reserve(placements.size());
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::uint32_t i = 0; i < r.newCount[b]; ++i)
            r.target.push_back(static_cast<std::uint32_t>(b * kBlockSize) + i);
    }
    r.source.reserve(placements.size());
    for (const Placement& p : placements) {
        const auto b
            = static_cast<std::size_t>(std::ranges::upper_bound(r.firstPlace, p.second) - r.firstPlace.begin()) - 1;
        r.source.push_back(static_cast<std::uint32_t>(b * kBlockSize) + (p.second - r.firstPlace[b]));
    }
    // Each block's long names as they will lie, in its new entries' order.
    std::vector<std::string> names(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::uint32_t k = r.destFirst[b]; k < r.destFirst[b] + r.newCount[b]; ++k) {
            const std::uint32_t from = r.source[k];
            const Slot& slot = slotAt(from);
            if (slot.nameSize > kInlineName)
                names[b].append(m_blocks[Reshaping::blockOf(from)]->names, slot.nameOffset, slot.nameSize);
        }
    }
    // Nothing below throws.
    moveSlots(r);
    settle(r, placements, names);
}

void ProgramList::moveSlots(Reshaping& r) noexcept
{
    // The moves form chains and cycles. A chain starts at a slot whose entry
    // goes (nobody moves out of it) and ends at one no entry moves into.
    std::vector<bool>& done = r.done;
    const auto copy
        = [this](std::uint32_t to, std::uint32_t from) { std::memcpy(&slotAt(to), &slotAt(from), sizeof(Slot)); };
    for (std::uint32_t k = 0; k < r.target.size(); ++k) {
        if (done[k] || r.isSource(r.target[k]))
            continue;
        for (std::uint32_t j = k, to = r.target[k];;) {
            done[j] = true;
            const std::uint32_t from = r.source[j];
            copy(to, from);
            if (!r.isTarget(from))
                break;
            j = r.positionAt(from);
            to = from;
        }
    }
    // What is left are cycles: one entry waits aside while the others move.
    for (std::uint32_t k = 0; k < r.target.size(); ++k) {
        if (done[k])
            continue;
        const std::uint32_t start = r.target[k];
        if (r.source[k] == start) {
            done[k] = true;
            continue;
        }
        Slot aside;
        std::memcpy(&aside, &slotAt(start), sizeof(Slot));
        for (std::uint32_t j = k, to = start;;) {
            done[j] = true;
            const std::uint32_t from = r.source[j];
            if (from == start) {
                std::memcpy(&slotAt(to), &aside, sizeof(Slot));
                break;
            }
            copy(to, from);
            j = r.positionAt(from);
            to = from;
        }
    }
}

void ProgramList::settle(
    const Reshaping& r, std::span<const Placement> placements, std::vector<std::string>& names) noexcept
{
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        Block& block = *m_blocks[b];
        block.count = r.newCount[b];
        Slot* const slots = block.slots();
        std::uint32_t offset = 0;
        for (std::uint32_t i = 0; i < block.count; ++i) {
            block.channels[i] = placements[r.destFirst[b] + i].first;
            if (slots[i].nameSize > kInlineName) {
                slots[i].nameOffset = offset;
                offset += slots[i].nameSize;
            }
        }
        block.names.swap(names[b]);
        block.deadNames = 0;
        block.mark(0);
    }
    // Blocks left empty go.
    std::size_t kept = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        if (m_blocks[b]->count == 0)
            continue;
        m_lowest[kept] = m_blocks[b]->channels[0];
        if (kept != b)
            m_blocks[kept] = std::move(m_blocks[b]);
        ++kept;
    }
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(kept), m_blocks.end());
    m_lowest.erase(m_lowest.begin() + static_cast<std::ptrdiff_t>(kept), m_lowest.end());
    m_size = placements.size();
}
