#pragma once
// Reads zap files: szap, czap, tzap and azap lines (ZapLine.h), which may be
// mixed in one file; '#' comments and blank lines. Channels are numbered
// 1, 2, 3 ... in file order. docs/formats.md has the mapping.

#include "formats/ChannelFile.h"
#include "formats/EntryNames.h"
#include "formats/LossTally.h"
#include "formats/ZapLine.h"

#include <string>
#include <string_view>
#include <vector>

class ZapReader {
public:
    explicit ZapReader(EntryNames::Keep names = EntryNames::Keep::InEntries) : m_names(names) {}
    // The text has passed findTextProblem. Once.
    ChannelReadResult read(std::string_view text);
    // After read: the names, when they were kept apart.
    EntryNames takeNames() { return std::move(m_names); }

private:
    bool readLine(ZapKind kind, const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    // The PIDs and SID that end every layout, from field `first` on.
    bool readPids(const std::vector<std::string_view>& fields, std::size_t first, TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    EntryNames m_names;
    std::string m_error;
};
