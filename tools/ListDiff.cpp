#include "tools/ListDiff.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <tuple>
#include <unordered_map>

namespace {

std::string number(unsigned long value)
{
    return std::to_string(value);
}

std::string quoted(const CString& name)
{
    return "\"" + EntryText::escapedName(name.view()) + "\"";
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

// Every field but the channel, packed into bytes: equal exactly when the
// entries are equal but for their channel numbers.
std::string content(const TunProgDataTag& e)
{
    const std::uint32_t numbers[] = {e.dwFrequency, e.dwStandard, e.dwExtraInfo, e.wProgNr, e.wTSID, e.wNWID,
        e.wServiceID, e.byModulation, e.byFEC, e.b22kHz != 0 ? 1u : 0u, e.bVerticalPos != 0 ? 1u : 0u, e.dwSymbolrate,
        e.byProgType, e.wVideoPID, e.wAudioPID, e.wPMTPID, e.wTxtPID, e.wSubtitlingPID, e.wDataPID, e.byIPFilter,
        e.dwReserved1, e.dwReserved2};
    std::string key(sizeof numbers, '\0');
    std::memcpy(key.data(), numbers, sizeof numbers);
    key += e.strName.view();
    return key;
}

bool equalButChannel(const TunProgDataTag& a, const TunProgDataTag& b)
{
    auto fields = [](const TunProgDataTag& e) {
        return std::tuple(e.dwFrequency, e.dwStandard, e.dwExtraInfo, e.wProgNr, e.wTSID, e.wNWID, e.wServiceID,
            e.byModulation, e.byFEC, e.b22kHz != 0, e.bVerticalPos != 0, e.dwSymbolrate, e.byProgType, e.wVideoPID,
            e.wAudioPID, e.wPMTPID, e.wTxtPID, e.wSubtitlingPID, e.wDataPID, e.byIPFilter, e.dwReserved1,
            e.dwReserved2);
    };
    return fields(a) == fields(b) && a.strName.view() == b.strName.view();
}

std::vector<FieldChange> fieldChanges(const TunProgDataTag& a, const TunProgDataTag& b)
{
    std::vector<FieldChange> changes;
    for (const Field& field : kFields) {
        std::string before = field.text(a);
        std::string after = field.text(b);
        if (before != after)
            changes.push_back({field.label, std::move(before), std::move(after)});
    }
    return changes;
}

}  // namespace

ListDiff ListDiff::compare(const std::vector<TunProgDataTag>& a, const std::vector<TunProgDataTag>& b)
{
    using Kind = EntryDifference::Kind;
    // 1. The same channel, every field equal: unchanged.
    std::vector<const TunProgDataTag*> onlyA;
    std::vector<const TunProgDataTag*> onlyB;
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        if (j == b.size() || (i < a.size() && a[i].nChannel < b[j].nChannel)) {
            onlyA.push_back(&a[i++]);
        } else if (i == a.size() || b[j].nChannel < a[i].nChannel) {
            onlyB.push_back(&b[j++]);
        } else {
            if (!equalButChannel(a[i], b[j])) {
                onlyA.push_back(&a[i]);
                onlyB.push_back(&b[j]);
            }
            ++i;
            ++j;
        }
    }

    ListDiff diff;
    // 2. The same fields under another channel: moved. Among equal entries,
    // the lowest channels pair first.
    std::unordered_map<std::string, std::deque<std::size_t>> unpairedA;
    for (std::size_t i = 0; i < onlyA.size(); ++i)
        unpairedA[content(*onlyA[i])].push_back(i);
    std::vector<bool> pairedA(onlyA.size(), false);
    std::vector<const TunProgDataTag*> leftB;
    for (const TunProgDataTag* entry : onlyB) {
        auto found = unpairedA.find(content(*entry));
        if (found == unpairedA.end() || found->second.empty()) {
            leftB.push_back(entry);
            continue;
        }
        const std::size_t i = found->second.front();
        found->second.pop_front();
        pairedA[i] = true;
        diff.m_differences.push_back({Kind::Moved, onlyA[i]->nChannel, entry->nChannel, onlyA[i]->strName, {}});
    }
    // 3. The same channel, other fields: changed; 4. the rest.
    std::vector<const TunProgDataTag*> leftA;
    for (std::size_t i = 0; i < onlyA.size(); ++i) {
        if (!pairedA[i])
            leftA.push_back(onlyA[i]);
    }
    for (std::size_t i = 0, j = 0; i < leftA.size() || j < leftB.size();) {
        if (j == leftB.size() || (i < leftA.size() && leftA[i]->nChannel < leftB[j]->nChannel)) {
            diff.m_differences.push_back({Kind::Removed, leftA[i]->nChannel, 0, leftA[i]->strName, {}});
            ++i;
        } else if (i == leftA.size() || leftB[j]->nChannel < leftA[i]->nChannel) {
            diff.m_differences.push_back({Kind::Added, leftB[j]->nChannel, 0, leftB[j]->strName, {}});
            ++j;
        } else {
            diff.m_differences.push_back(
                {Kind::Changed, leftA[i]->nChannel, 0, leftA[i]->strName, fieldChanges(*leftA[i], *leftB[j])});
            ++i;
            ++j;
        }
    }
    // By channel; at one channel, a move from it comes before what took its place.
    std::ranges::stable_sort(diff.m_differences, {}, &EntryDifference::channel);
    return diff;
}

void ListDiff::print(std::ostream& out, std::string_view nameA, std::string_view nameB) const
{
    if (same())
        return;
    out << "--- " << nameA << "\n+++ " << nameB << '\n';
    std::array<std::size_t, 4> counts{};
    for (const EntryDifference& difference : m_differences) {
        ++counts[static_cast<std::size_t>(difference.kind)];
        switch (difference.kind) {
        case EntryDifference::Kind::Removed:
            out << "removed " << difference.channel;
            break;
        case EntryDifference::Kind::Added:
            out << "added " << difference.channel;
            break;
        case EntryDifference::Kind::Moved:
            out << "moved " << difference.channel << " -> " << difference.movedTo;
            break;
        case EntryDifference::Kind::Changed:
            out << "changed " << difference.channel;
            break;
        }
        out << "  " << quoted(difference.name) << '\n';
        for (const FieldChange& field : difference.fields)
            out << "    " << field.label << ": " << field.before << " -> " << field.after << '\n';
    }
    using Kind = EntryDifference::Kind;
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
