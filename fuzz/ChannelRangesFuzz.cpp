// Large channel files are read in ranges on several threads; that reading
// must give exactly what one reading gives. Here on any text, cut into
// ranges of a few bytes on three threads: the plain-text checks find the
// same first problem, and a text without one reads, in each format, to
// the same entries, lines, errors and losses as the format's one-pass
// reader.
//
// Input: one byte choosing the range size (1 to 64 bytes), then the text.

#include "formats/RangedReader.h"
#include "formats/TextLines.h"
#include "formats/TextRanges.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace {

bool sameEntry(const TunProgDataTag& a, const TunProgDataTag& b)
{
    const auto fields = [](const TunProgDataTag& e) {
        return std::tuple(e.nChannel, e.dwFrequency, e.strName.view(), e.dwStandard, e.dwExtraInfo, e.wProgNr, e.wTSID,
            e.wNWID, e.wServiceID, e.byModulation, e.byFEC, e.dwSymbolrate, e.b22kHz, e.bVerticalPos, e.byProgType,
            e.wVideoPID, e.wAudioPID, e.wPMTPID, e.wTxtPID, e.wSubtitlingPID, e.wDataPID, e.byIPFilter, e.dwReserved1,
            e.dwReserved2);
    };
    return fields(a) == fields(b);
}

bool sameResult(const ChannelReadResult& a, const ChannelReadResult& b)
{
    if (a.entries.size() != b.entries.size() || a.lines != b.lines || a.errors.size() != b.errors.size()
        || a.losses.size() != b.losses.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (!sameEntry(a.entries[i], b.entries[i]))
            return false;
    }
    for (std::size_t i = 0; i < a.errors.size(); ++i) {
        if (a.errors[i].line != b.errors[i].line || a.errors[i].message != b.errors[i].message)
            return false;
    }
    for (std::size_t i = 0; i < a.losses.size(); ++i) {
        if (a.losses[i].what != b.losses[i].what || a.losses[i].entries != b.losses[i].entries)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t rangeSize = (data[0] & 63u) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const RangedReader ranged(TextRanges(0, rangeSize, 3));

    const std::optional<ChannelFileError> problem = findTextProblem(text);
    const std::optional<ChannelFileError> rangedProblem = ranged.findTextProblem(text);
    if (problem.has_value() != rangedProblem.has_value()
        || (problem && (problem->line != rangedProblem->line || problem->message != rangedProblem->message)))
        __builtin_trap();
    if (problem)
        return 0;
    for (const ChannelFormat format : {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap}) {
        if (!sameResult(ranged.read(text, format), RangedReader::readInOnePass(text, format)))
            __builtin_trap();
    }
    return 0;
}
