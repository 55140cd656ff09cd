#pragma once
// The fixture of the board library's tests: a fresh temporary folder per
// test with DBDVBX_STORE naming "programs.tsv" in it. The environment is put
// back and the board closed after every test, whatever the test did.

#include "board/DvbBoard.h"
#include "boardlib/ProgramEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The store's header row as the documentation gives it, with its "\n".
inline constexpr std::string_view kStoreHeader
    = "Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\t"
      "Modulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\t"
      "PMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2\n";

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return m_folder; }
    const std::string& storePath() const { return m_storePath; }

    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, std::string_view text);
    // File names in path, "." and ".." left out.
    static std::set<std::string> listFolder(const std::string& path);

    // A record with every field set to something distinct from its default.
    static TunProgDataTag makeRecord(int channel, std::string_view name);
    // Opens and loads the board, failing the test on any error code.
    static void openAndLoad();
    // Adds each record, failing the test on any error code.
    static void setAll(const std::vector<TunProgDataTag>& records);
    // The whole list as the DVB_ calls report it, in channel order, by trying
    // every channel up to the highest (fine for the small lists of tests).
    static std::vector<ProgramEntry> listContents();

private:
    std::string m_folder;
    std::string m_storePath;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};

// For readable failure messages.
void PrintTo(const ProgramEntry& entry, std::ostream* out);
