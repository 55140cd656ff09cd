#include "tools/ListDiff.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace {

std::string number(unsigned long value)
{
    return std::to_string(value);
}

std::string quoted(const CString& name)
{
    std::string text = "\"";
    EntryText::appendEscapedName(name.view(), text);
    text += '"';
    return text;
}

// Every field but the channel, as text, with the dialog's label, in its tab
// order.
struct Field {
    std::string_view label;
    std::string (*text)(const TunProgDataTag&);
};

// clang-format off
constexpr std::array kFields = std::to_array<Field>({
    {"Name",            [](const TunProgDataTag& e) { return quoted(e.strName); }},
    {"Frequency",       [](const TunProgDataTag& e) { return number(e.dwFrequency); }},
    {"Standard",        [](const TunProgDataTag& e) { return number(e.dwStandard); }},
    {"Extra-Info",      [](const TunProgDataTag& e) { return number(e.dwExtraInfo); }},
    {"Prog-Nr",         [](const TunProgDataTag& e) { return number(e.wProgNr); }},
    {"TS-ID",           [](const TunProgDataTag& e) { return number(e.wTSID); }},
    {"NW-ID",           [](const TunProgDataTag& e) { return number(e.wNWID); }},
    {"Service-ID",      [](const TunProgDataTag& e) { return number(e.wServiceID); }},
    {"Modulation",      [](const TunProgDataTag& e) { return number(e.byModulation); }},
    {"FEC outer/inner", [](const TunProgDataTag& e) { return number(e.byFEC); }},
    {"22 kHz",          [](const TunProgDataTag& e) { return number(e.b22kHz != 0 ? 1 : 0); }},
    {"Vertical Pos",    [](const TunProgDataTag& e) { return number(e.bVerticalPos != 0 ? 1 : 0); }},
    {"Symbolrate",      [](const TunProgDataTag& e) { return number(e.dwSymbolrate); }},
    {"Prog-Type",       [](const TunProgDataTag& e) { return number(e.byProgType); }},
    {"Video-PID",       [](const TunProgDataTag& e) { return number(e.wVideoPID); }},
    {"Audio-PID",       [](const TunProgDataTag& e) { return number(e.wAudioPID); }},
    {"PMT-PID",         [](const TunProgDataTag& e) { return number(e.wPMTPID); }},
    {"Txt-PID",         [](const TunProgDataTag& e) { return number(e.wTxtPID); }},
    {"Subtitling-PID",  [](const TunProgDataTag& e) { return number(e.wSubtitlingPID); }},
    {"Data-PID",        [](const TunProgDataTag& e) { return number(e.wDataPID); }},
    {"IP-Filter",       [](const TunProgDataTag& e) { return number(e.byIPFilter); }},
    {"Reserved 1",      [](const TunProgDataTag& e) { return number(e.dwReserved1); }},
    {"Reserved 2",      [](const TunProgDataTag& e) { return number(e.dwReserved2); }},
});
// clang-format on

// Every field but the channel and the name, as the dialog compares them.
auto numbers(const TunProgDataTag& e)
{
    return std::tuple(e.dwFrequency, e.dwStandard, e.dwExtraInfo, e.wProgNr, e.wTSID, e.wNWID, e.wServiceID,
        e.byModulation, e.byFEC, e.b22kHz != 0, e.bVerticalPos != 0, e.dwSymbolrate, e.byProgType, e.wVideoPID,
        e.wAudioPID, e.wPMTPID, e.wTxtPID, e.wSubtitlingPID, e.wDataPID, e.byIPFilter, e.dwReserved1, e.dwReserved2);
}

bool equalButChannel(const TunProgDataTag& a, const TunProgDataTag& b)
{
    return numbers(a) == numbers(b) && a.strName.view() == b.strName.view();
}

// Equal for entries equal but for their channels, and seldom else.
std::uint64_t contentHash(const TunProgDataTag& e)
{
    std::uint64_t hash = std::hash<std::string_view>{}(e.strName.view());
    std::apply(
        [&hash](auto... value) {
            ((hash = (hash ^ static_cast<std::uint64_t>(value)) * 0x9E3779B97F4A7C15u, hash ^= hash >> 29), ...);
        },
        numbers(e));
    return hash;
}

// "    Frequency: 11953000 -> 11954000", a line for each field that differs.
void printFieldChanges(std::ostream& out, const TunProgDataTag& a, const TunProgDataTag& b)
{
    for (const Field& field : kFields) {
        const std::string before = field.text(a);
        const std::string after = field.text(b);
        if (before != after)
            out << "    " << field.label << ": " << before << " -> " << after << '\n';
    }
}

constexpr std::uint32_t kNone = UINT32_MAX;

// The entries left over from A and B (indices into a and b, ascending),
// each beside the hash of its content, A's before B's, each in channel
// order: equal entries lie in one run.
struct Keyed {
    std::uint64_t hash;
    std::uint32_t side;  // 0: A, 1: B
    std::uint32_t at;    // the place in onlyA or onlyB
    auto operator<=>(const Keyed&) const = default;
};

// What pairing found: movedTo[i] is the b index paired with onlyA[i]
// (kNone: unpaired); takenB[j] whether onlyB[j] is paired.
struct Pairing {
    std::vector<std::uint32_t> movedTo;
    std::vector<bool> takenB;
};

// Calls pair(first A, first B) for each pair of run [first, end): the k-th
// A of a run with its k-th B.
template <class Pair>
void forEachRun(const std::vector<Keyed>& keyed, Pair pair)
{
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t end = first + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[first].hash)
            ++end;
        std::size_t fromB = first;
        while (fromB < end && keyed[fromB].side == 0)
            ++fromB;
        pair(first, fromB, end);
        first = end;
    }
}

// Pairs the entries of onlyA and onlyB that are equal but for their
// channels: among equal entries the k-th of B with the k-th of A.
Pairing pairMoved(std::span<const TunProgDataTag> a, std::span<const TunProgDataTag> b,
    std::span<const std::uint32_t> onlyA, std::span<const std::uint32_t> onlyB)
{
    std::vector<Keyed> keyed;
    keyed.reserve(onlyA.size() + onlyB.size());
    for (std::uint32_t at = 0; at < onlyA.size(); ++at)
        keyed.push_back({contentHash(a[onlyA[at]]), 0, at});
    for (std::uint32_t at = 0; at < onlyB.size(); ++at)
        keyed.push_back({contentHash(b[onlyB[at]]), 1, at});
    std::ranges::sort(keyed);
    Pairing pairing{std::vector<std::uint32_t>(onlyA.size(), kNone), std::vector<bool>(onlyB.size(), false)};
    auto pair = [&](const Keyed& inA, const Keyed& inB) {
        pairing.movedTo[inA.at] = onlyB[inB.at];
        pairing.takenB[inB.at] = true;
    };

    // On the hashes alone first; then every pair is checked in channel
    // order, which reads the entries one after the other rather than in the
    // hashes' order.
    forEachRun(keyed, [&](std::size_t first, std::size_t fromB, std::size_t end) {
        for (std::size_t k = 0; first + k < fromB && fromB + k < end; ++k)
            pair(keyed[first + k], keyed[fromB + k]);
    });
    bool hold = true;
    for (std::size_t i = 0; i < onlyA.size() && hold; ++i)
        hold = pairing.movedTo[i] == kNone || equalButChannel(a[onlyA[i]], b[pairing.movedTo[i]]);
    if (hold)
        return pairing;

    // Different entries with one hash: each B of a run, in order, takes the
    // first A of it still unpaired that equals it.
    std::ranges::fill(pairing.movedTo, kNone);
    pairing.takenB.assign(onlyB.size(), false);
    auto entryOf
        = [&](const Keyed& k) -> const TunProgDataTag& { return k.side == 0 ? a[onlyA[k.at]] : b[onlyB[k.at]]; };
    forEachRun(keyed, [&](std::size_t first, std::size_t fromB, std::size_t end) {
        for (std::size_t j = fromB; j < end; ++j) {
            for (std::size_t i = first; i < fromB; ++i) {
                if (pairing.movedTo[keyed[i].at] == kNone && equalButChannel(entryOf(keyed[i]), entryOf(keyed[j]))) {
                    pair(keyed[i], keyed[j]);
                    break;
                }
            }
        }
    });
    return pairing;
}

}  // namespace

ListDiff ListDiff::compare(std::span<const TunProgDataTag> a, std::span<const TunProgDataTag> b)
{
    ListDiff diff;
    diff.m_a = a;
    diff.m_b = b;
    // 1. The same channel, every field equal: unchanged. The rest by index,
    // in channel order.
    std::vector<std::uint32_t> onlyA;
    std::vector<std::uint32_t> onlyB;
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        if (j == b.size() || (i < a.size() && a[i].nChannel < b[j].nChannel)) {
            onlyA.push_back(static_cast<std::uint32_t>(i++));
        } else if (i == a.size() || b[j].nChannel < a[i].nChannel) {
            onlyB.push_back(static_cast<std::uint32_t>(j++));
        } else {
            if (!equalButChannel(a[i], b[j])) {
                onlyA.push_back(static_cast<std::uint32_t>(i));
                onlyB.push_back(static_cast<std::uint32_t>(j));
            }
            ++i;
            ++j;
        }
    }

    // 2. The same fields under another channel: moved.
    const Pairing pairing = pairMoved(a, b, onlyA, onlyB);
    const std::vector<std::uint32_t>& movedTo = pairing.movedTo;
    std::size_t kept = 0;  // B's side of the moves leaves onlyB
    for (std::size_t j = 0; j < onlyB.size(); ++j) {
        if (!pairing.takenB[j])
            onlyB[kept++] = onlyB[j];
    }
    onlyB.resize(kept);

    // 3. The same channel, other fields: changed; 4. the rest. In one pass by
    // channel; at one channel (only a move from it and an entry added there
    // can share one) the move comes first.
    for (std::size_t i = 0, j = 0; i < onlyA.size() || j < onlyB.size();) {
        const bool fromA = j == onlyB.size() || (i < onlyA.size() && a[onlyA[i]].nChannel <= b[onlyB[j]].nChannel);
        if (fromA && movedTo[i] != kNone) {
            diff.m_differences.push_back({onlyA[i], movedTo[i], Kind::Moved});
            ++i;
        } else if (fromA && (j == onlyB.size() || a[onlyA[i]].nChannel < b[onlyB[j]].nChannel)) {
            diff.m_differences.push_back({onlyA[i++], 0, Kind::Removed});
        } else if (fromA) {
            diff.m_differences.push_back({onlyA[i++], onlyB[j++], Kind::Changed});
        } else {
            diff.m_differences.push_back({0, onlyB[j++], Kind::Added});
        }
    }
    return diff;
}

void ListDiff::print(std::ostream& out, std::string_view nameA, std::string_view nameB) const
{
    if (same())
        return;
    out << "--- " << nameA << "\n+++ " << nameB << '\n';
    std::array<std::size_t, 4> counts{};
    std::string line;  // each difference's first line, written in one call
    for (const Difference& difference : m_differences) {
        ++counts[static_cast<std::size_t>(difference.kind)];
        const TunProgDataTag& entry = difference.kind == Kind::Added ? m_b[difference.inB] : m_a[difference.inA];
        line.clear();
        switch (difference.kind) {
        case Kind::Removed:
            line += "removed ";
            break;
        case Kind::Added:
            line += "added ";
            break;
        case Kind::Moved:
            line += "moved ";
            break;
        case Kind::Changed:
            line += "changed ";
            break;
        }
        line += std::to_string(entry.nChannel);
        if (difference.kind == Kind::Moved)
            (line += " -> ") += std::to_string(m_b[difference.inB].nChannel);
        line += "  \"";
        EntryText::appendEscapedName(entry.strName.view(), line);
        line += "\"\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (difference.kind == Kind::Changed)
            printFieldChanges(out, entry, m_b[difference.inB]);
    }
    const std::pair<Kind, std::string_view> order[]
        = {{Kind::Changed, "changed"}, {Kind::Moved, "moved"}, {Kind::Removed, "removed"}, {Kind::Added, "added"}};
    std::string_view separator;
    for (const auto& [kind, word] : order) {
        if (std::size_t count = counts[static_cast<std::size_t>(kind)]; count > 0) {
            out << separator << count << ' ' << word;
            separator = ", ";
        }
    }
    out << '\n';
}
