#pragma once
// Reads the dvbv5 channel files that dvbv5-scan writes: a "[name]" line
// opens each channel, "KEY = VALUE" lines follow; '#' comments and blank
// lines. Channels are numbered 1, 2, 3 ... in file order. docs/formats.md
// has the mapping.

#include "formats/ChannelFile.h"
#include "formats/Dvbv5Names.h"
#include "formats/LossTally.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Dvbv5Reader {
public:
    // The text has passed findTextProblem. Once.
    ChannelReadResult read(std::string_view text);

private:
    // One channel while its lines are read.
    struct Section {
        std::size_t line = 0;
        bool bad = false;
        TunProgDataTag entry;
        std::string_view name;
        std::optional<DWORD> system;
        std::optional<DWORD> frequency;
        std::optional<BYTE> innerFec;
        std::optional<BYTE> codeRateHp;
        std::optional<BYTE> modulation;
        std::uint64_t keysSeen = 0;  // by dvbv5::keyIndex, to find repeats
    };

    void readPlainLines(const char*& cursor, const char* terminated, const char* end, std::size_t& number);
    bool readPlainValue(
        const char*& p, const char* end, Section& section, dvbv5::Key known, std::string_view key, std::size_t line);
    bool readPlainNumber(const char*& p, const char* end, Section& section, dvbv5::Key known);
    void readLine(std::string_view line, std::size_t number);
    void openSection(std::string_view line, std::size_t number);
    // One "KEY = VALUE" of the open channel; index is dvbv5::keyIndex(key).
    void readKey(std::string_view key, std::string_view value, std::size_t number, int index);
    // The keys below dvbv5::Key::FirstUncarried, seen once.
    void readCarriedKey(dvbv5::Key known, std::string_view key, std::string_view value, std::size_t number);
    void readPidList(dvbv5::Key known, std::string_view key, std::string_view value, std::size_t number);
    void readUncarriedKey(std::string_view key, std::string_view value, int index);
    // "KEY = VALUE: what" at line.
    void badValue(std::string_view key, std::string_view value, std::size_t line, std::string_view what);
    void closeSection();
    void error(std::size_t line, std::string message);

    ChannelReadResult m_result;
    LossTally m_losses;
    std::optional<Section> m_section;
};
