#pragma once
// Reads zap files: szap, czap, tzap and azap lines (ZapLine.h), which may be
// mixed in one file; '#' comments and blank lines. Channels are numbered
// 1, 2, 3 ... in file order. docs/formats.md has the mapping.

#include "formats/ChannelFile.h"
#include "formats/LossTally.h"
#include "formats/ZapLine.h"

#include <string>
#include <string_view>
#include <vector>

class ZapReader {
public:
    // The text has passed findTextProblem. Once.
    ChannelReadResult read(std::string_view text);

private:
    // Fills entry from a line of the given layout; false with m_error set
    // at the first bad field.
    bool readLine(ZapKind kind, const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    bool readSatellite(ZapKind kind, const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    bool readCable(const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    bool readTerrestrial(const std::vector<std::string_view>& fields, TunProgDataTag& entry);
    bool readCodeRate(std::string_view name, BYTE& out);
    bool readModulation(std::string_view name, TunProgDataTag& entry);
    // A tuning value the record has no field for ("INVERSION_AUTO"): it
    // must start with prefix, and any value but the neutral ones notes loss.
    bool readTuning(std::string_view field, std::string_view prefix, std::string_view neutral,
        std::string_view alsoNeutral, const char* loss);
    // The PIDs and SID that end every layout, from field `first` on.
    bool readPids(const std::vector<std::string_view>& fields, std::size_t first, TunProgDataTag& entry);
    bool fail(std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    std::string m_error;
};
