// Our files against Debian's dvb-format-convert (libdvbv5): its VDR and zap
// output for our dvbv5 export equals our own VDR and zap export of the same
// entries, field by field, and its dvbv5 output reads back to the same
// entries. The differences docs/formats.md lists, and only those, are
// tolerated.

#include "FormatsTestSupport.h"
#include "formats/TextLines.h"
#include "formats/VdrParameters.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kPeer = "/usr/bin/dvb-format-convert";

class PeerFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::access(kPeer, X_OK), 0) << kPeer << " is missing: scripts/install-deps --test installs dvb-tools";
        std::string pattern = (std::filesystem::temp_directory_path() / "formats-peer.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

    std::string path(const char* name) const { return (m_folder / name).string(); }

    void writeFile(const char* name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string readFile(const char* name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the peer on our file `in`; its output lands in `out`.
    void convert(const char* options, const char* in, const char* out) const
    {
        const std::string command = std::string(kPeer) + " " + options + " " + path(in) + " " + path(out)
            + " >/dev/null 2>" + path("peer.log");
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << readFile("peer.log");
    }

    // The entries of every fixture and a few that stretch the formats, as
    // they come back from our own dvbv5 export: the information both sides
    // of the comparison can carry.
    std::vector<TunProgDataTag> entriesThroughDvbv5()
    {
        std::vector<TunProgDataTag> entries;
        const std::pair<const char*, ChannelFormat> fixtures[] = {{"channels.conf", ChannelFormat::Vdr},
            {"channels.dvbv5", ChannelFormat::Dvbv5}, {"channels.zap", ChannelFormat::Zap}};
        for (const auto& [file, format] : fixtures) {
            ChannelReadResult read = readChannelFile(readFixture(file), format);
            EXPECT_TRUE(read.errors.empty()) << errorsText(read.errors);
            for (TunProgDataTag& entry : read.entries)
                entries.push_back(std::move(entry));
        }
        TunProgDataTag stretched = entries.front();
        stretched.dwFrequency = 10'743'750;  // 10743.75 MHz
        stretched.strName = "arte: quarter MHz";
        entries.push_back(stretched);
        stretched.dwFrequency = 12'551'500;
        stretched.strName = "Hello, World";
        entries.push_back(stretched);
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].nChannel = static_cast<int>(i + 1);

        const ChannelWriteResult dvbv5 = writeChannelFile(entries, ChannelFormat::Dvbv5);
        EXPECT_TRUE(dvbv5.errors.empty()) << errorsText(dvbv5.errors);
        writeFile("ours.dvbv5", dvbv5.text);
        ChannelReadResult back = readChannelFile(dvbv5.text, ChannelFormat::Dvbv5);
        EXPECT_TRUE(back.errors.empty()) << errorsText(back.errors);
        return std::move(back.entries);
    }

    std::filesystem::path m_folder;
};

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.next(line)) {
        if (!line.empty())
            result.push_back(line);
    }
    return result;
}

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> result;
    splitFields(line, ':', result);
    return result;
}

long long numberOf(std::string_view text)
{
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

// Compares one VDR line of ours with the peer's for the same entry.
void expectSameVdrLine(std::string_view ours, std::string_view peer, const TunProgDataTag& entry)
{
    SCOPED_TRACE("ours: " + std::string(ours) + "\npeer: " + std::string(peer));
    std::vector<std::string_view> a = fields(ours);
    std::vector<std::string_view> b = fields(peer);
    ASSERT_EQ(a.size(), 13u);
    // The peer writes ':' in names as it is; the extra fields are the name's.
    ASSERT_GE(b.size(), 13u);
    std::string peerName(b[0]);
    while (b.size() > 13) {
        peerName += ':' + std::string(b[1]);
        b.erase(b.begin() + 1);
    }
    std::string ourName(a[0]);
    for (char& c : ourName)
        c = c == '|' ? ':' : c;
    // We end a name holding ',' with an empty short name; the peer does not.
    if (peerName.find(',') != std::string::npos)
        peerName += ',';
    EXPECT_EQ(ourName, peerName);

    // Frequencies: we round to the nearest MHz (satellite) or kHz, the peer
    // cuts.
    const bool satellite = a[3].starts_with('S');
    if (entry.dwFrequency % 1000 >= 500) {
        EXPECT_EQ(numberOf(a[1]), numberOf(b[1]) + 1);
    } else {
        EXPECT_EQ(a[1], b[1]);
    }

    // Parameters: the peer writes 999 (auto) where we leave a letter out,
    // which VDR reads as the same.
    std::string error;
    const auto ourParameters = VdrParameters::parse(a[2], error);
    const auto peerParameters = VdrParameters::parse(b[2], error);
    ASSERT_TRUE(ourParameters && peerParameters) << error;
    EXPECT_EQ(ourParameters->polarisation(), peerParameters->polarisation());
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto mine = ourParameters->value(letter);
        const auto theirs = peerParameters->value(letter);
        if (!mine && theirs == 999)
            continue;
        // For DVB-S the peer leaves out M2 (QPSK), which VDR reads the same.
        if (letter == 'M' && mine == 2 && !theirs && ourParameters->value('S') == 0 && a[3].starts_with('S'))
            continue;
        EXPECT_EQ(mine, theirs) << "parameter " << letter;
    }

    // Source: the record holds no satellite position; the peer writes none.
    if (satellite)
        EXPECT_EQ(b[3], "S");
    else
        EXPECT_EQ(a[3], b[3]);
    // VDR ignores the symbol rate of terrestrial and ATSC channels, where
    // the peer writes 0 or 27500.
    if (a[3] == "C" || satellite) {
        EXPECT_EQ(a[4], b[4]);
    }
    for (std::size_t i = 5; i < 13; ++i)
        EXPECT_EQ(a[i], b[i]) << "field " << i;
}

TEST_F(PeerFiles, PeerVdrOfOurDvbv5EqualsOurVdr)
{
    const std::vector<TunProgDataTag> entries = entriesThroughDvbv5();
    const ChannelWriteResult vdr = writeChannelFile(entries, ChannelFormat::Vdr);
    ASSERT_TRUE(vdr.errors.empty()) << errorsText(vdr.errors);
    convert("-I DVBV5 -O VDR", "ours.dvbv5", "peer.conf");
    const std::string peerText = readFile("peer.conf");
    const auto ours = lines(vdr.text);
    const auto peer = lines(peerText);
    ASSERT_EQ(ours.size(), entries.size());
    ASSERT_EQ(peer.size(), entries.size()) << peerText;
    for (std::size_t i = 0; i < entries.size(); ++i)
        expectSameVdrLine(ours[i], peer[i], entries[i]);
}

TEST_F(PeerFiles, PeerZapOfOurDvbv5EqualsOurZap)
{
    std::vector<TunProgDataTag> entries = entriesThroughDvbv5();
    // A zap name cannot hold ':'.
    std::erase_if(
        entries, [](const TunProgDataTag& entry) { return entry.strName.view().find(':') != std::string_view::npos; });
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].nChannel = static_cast<int>(i + 1);
    writeFile("ours.dvbv5", writeChannelFile(entries, ChannelFormat::Dvbv5).text);
    const ChannelWriteResult zap = writeChannelFile(entries, ChannelFormat::Zap);
    ASSERT_TRUE(zap.errors.empty()) << errorsText(zap.errors);
    // -s is required but each line is written for its own system.
    convert("-I DVBV5 -O ZAP -s DVBS", "ours.dvbv5", "peer.zap");
    const std::string peerText = readFile("peer.zap");
    const auto ours = lines(zap.text);
    const auto peer = lines(peerText);
    ASSERT_EQ(ours.size(), entries.size());
    ASSERT_EQ(peer.size(), entries.size()) << peerText;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("ours: " + std::string(ours[i]) + "\npeer: " + std::string(peer[i]));
        if (!isSatellite(entries[i].dwStandard)) {
            EXPECT_EQ(ours[i], peer[i]);
            continue;
        }
        // Satellite: szap's name:MHz:h:satellite:kilo-symbols:VPID:APID:SID
        // against libdvbv5's name:kHz:H:symbols:VPID:APID:SID.
        const auto a = fields(ours[i]);
        const auto b = fields(peer[i]);
        ASSERT_EQ(a.size(), 8u);
        ASSERT_EQ(b.size(), 7u);
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(numberOf(a[1]), (numberOf(b[1]) + 500) / 1000);
        EXPECT_EQ(a[2].size(), 1u);
        EXPECT_EQ(std::toupper(static_cast<unsigned char>(a[2][0])), b[2] == "V" ? 'V' : 'H');
        EXPECT_EQ(a[3], "0");
        EXPECT_EQ(numberOf(a[4]), (numberOf(b[3]) + 500) / 1000);
        EXPECT_EQ(a[5], b[4]);
        EXPECT_EQ(a[6], b[5]);
        EXPECT_EQ(a[7], b[6]);
    }
    // And our reader takes the peer's satellite lines as they are.
    const ChannelReadResult peerEntries = readChannelFile(peerText, ChannelFormat::Zap);
    EXPECT_TRUE(peerEntries.errors.empty()) << errorsText(peerEntries.errors);
    EXPECT_EQ(peerEntries.entries.size(), entries.size());
}

TEST_F(PeerFiles, PeerDvbv5OfOurDvbv5ReadsBackToTheSameEntries)
{
    const std::vector<TunProgDataTag> entries = entriesThroughDvbv5();
    convert("-I DVBV5 -O DVBV5", "ours.dvbv5", "peer.dvbv5");
    const ChannelReadResult back = readChannelFile(readFile("peer.dvbv5"), ChannelFormat::Dvbv5);
    ASSERT_TRUE(back.errors.empty()) << errorsText(back.errors);
    expectSameEntries(entries, back.entries);
}

}  // namespace
