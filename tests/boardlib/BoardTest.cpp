/*
 * Gives a test its own store in a new temporary folder and puts the process back afterwards.
 * Set-up saves the environment variables before it changes one of them, and tear-down works from
 * that saved list. The helpers take no board object: they go through the DVB_ calls, so what
 * setAll adds is what listContents later reads, once openAndLoad has succeeded.
 */
#include "BoardTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
constexpr const char* kVariables[] = {"DBDVBX_STORE", "XDG_DATA_HOME", "HOME", "DBDVBX_BACKUPS"};
}

void BoardTest::SetUp()
{
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, apart from one set to an empty string, so
        // tear-down can unset the first and restore the second as empty.
        m_savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would be made in the root directory.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/boardlib-test.XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_storePath = m_folder + "/programs.tsv";
    ::setenv("DBDVBX_STORE", m_storePath.c_str(), 1);
}

void BoardTest::TearDown()
{
    DVB_CloseBoard(nullptr);
    for (const auto& [name, value] : m_savedEnvironment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string BoardTest::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BoardTest::writeFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::set<std::string> BoardTest::listFolder(const std::string& path)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.insert(entry.path().filename().string());
    return names;
}

TunProgDataTag BoardTest::makeRecord(int channel, std::string_view name)
{
    TunProgDataTag r;
    r.nChannel = channel;
    // The frequency follows the channel, so channel 5 gives 11'953'005 and a record filed under
    // the wrong channel shows up. The small numbers below differ from one another, which exposes
    // two swapped fields.
    r.dwFrequency = 11'953'000u + static_cast<DWORD>(channel);
    r.strName = name;
    r.dwStandard = 2;
    r.dwExtraInfo = 3;
    r.wProgNr = 4;
    r.wTSID = 5;
    r.wNWID = 6;
    r.wServiceID = 7;
    r.byModulation = 8;
    r.byFEC = 9;
    r.dwSymbolrate = 27'500;
    r.b22kHz = TRUE;
    r.bVerticalPos = FALSE;
    r.byProgType = 10;
    r.wVideoPID = 11;
    r.wAudioPID = 12;
    r.wPMTPID = 13;
    r.wTxtPID = 14;
    r.wSubtitlingPID = 15;
    r.wDataPID = 16;
    r.byIPFilter = 17;
    r.dwReserved1 = 18;
    r.dwReserved2 = 19;
    return r;
}

void BoardTest::openAndLoad()
{
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
}

void BoardTest::setAll(const std::vector<TunProgDataTag>& records)
{
    for (TunProgDataTag record : records)
        ASSERT_EQ(DVB_SetDBProgData(kTunProgDataSize, record), DVB_OK) << "channel " << record.nChannel;
}

std::vector<ProgramEntry> BoardTest::listContents()
{
    int count = -1;
    int highest = -1;
    EXPECT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    std::vector<ProgramEntry> entries;
    for (int channel = 1; channel <= highest; ++channel) {
        int size = kTunProgDataSize;
        TunProgDataTag record;
        if (DVB_GetDBProgData(channel, size, &record) == DVB_OK)
            entries.push_back(ProgramEntry::fromRecord(record));
    }
    // The loop takes any refusal for a gap in the channels. Comparing with the reported count
    // catches an entry that exists but could not be read.
    EXPECT_EQ(static_cast<int>(entries.size()), count);
    return entries;
}

void PrintTo(const ProgramEntry& e, std::ostream* out)
{
    // The flags go through int below because a BYTE would be streamed as a character.
    const ProgramFields& f = e.fields;
    *out << "{channel " << e.channel << ", name \"" << e.name << "\" (" << e.name.size() << " bytes), frequency "
         << f.frequency << ", symbolrate " << f.symbolrate << ", 22kHz " << int{f.tone22kHz} << ", vertical "
         << int{f.verticalPos} << ", reserved2 " << f.reserved2 << "}";
}
