// Names that fight a format's syntax survive where the format can hold them
// and are refused, with the entry's channel number, where it cannot.

#include "FormatsTestSupport.h"

namespace {

// Writes a list of two entries whose second name is awkward for the format, then follows one of
// two paths. A name the format can hold must come back unchanged when the text is read again; any
// other must give one error that points at its entry and says what is wrong. The case's refusal
// text chooses the path.
struct NameCase {
    ChannelFormat format;
    std::string name;
    const char* refusal;  // part of the error, nullptr when the name survives
};

class HostileName : public testing::TestWithParam<NameCase> {};

TEST_P(HostileName, SurvivesOrIsRefusedWithTheChannelNumber)
{
    const NameCase& test = GetParam();
    // The plain first entry makes the position count: an error has to name entry 2, and a name
    // that spills into other fields or lines shows up as a wrong number of entries.
    std::vector<TunProgDataTag> entries(2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].nChannel = static_cast<int>(i + 1);
        // All other fields form an ordinary satellite channel, so the name is the only thing that
        // can be refused.
        entries[i].dwStandard = SYS_DVBS2;
        entries[i].dwFrequency = 11'494'000;
        entries[i].byModulation = PSK_8;
        entries[i].byFEC = FEC_2_3;
        entries[i].dwSymbolrate = 22'000'000;
        entries[i].wVideoPID = 5101;
        entries[i].wAudioPID = 5102;
        entries[i].wServiceID = 10301;
        entries[i].wProgNr = 10301;
        entries[i].byProgType = 1;
        entries[i].strName = "Plain";
    }
    entries[1].strName = test.name;
    const ChannelWriteResult written = writeChannelFile(entries, test.format);
    if (test.refusal) {
        ASSERT_EQ(written.errors.size(), 1u) << written.text;
        // For a writer's error this is the channel number, not a line of the text; the second
        // entry has number 2.
        EXPECT_EQ(written.errors[0].line, 2u);
        EXPECT_NE(written.errors[0].message.find(test.refusal), std::string::npos) << written.errors[0].message;
        return;
    }
    ASSERT_TRUE(written.errors.empty()) << errorsText(written.errors);
    const ChannelReadResult back = readChannelFile(written.text, test.format);
    // The name has to pass the reader without an error before it is compared, and the written text
    // is printed to show how it was laid out.
    ASSERT_TRUE(back.errors.empty()) << errorsText(back.errors) << written.text;
    ASSERT_EQ(back.entries.size(), 2u) << written.text;
    EXPECT_EQ(back.entries[1].strName.view(), test.name) << written.text;
}

// Round brackets matter: with braces this would be a list of characters, not 5000 times the same
// one.
const std::string kLong(5000, 'x');
// Mixes UTF-8 characters of one to four bytes, so code that cuts or changes single bytes would
// spoil the name.
const std::string kUtf8 = "Ünïcødé ТВ 电视 📺";

// The same name can fare differently: "News: Live" survives in VDR and dvbv5 but not in zap.
// Position counts as well: zap refuses '#' at the start and keeps it in "Hits #1", VDR refuses it
// even after a leading blank, and dvbv5 keeps trailing blanks but refuses a leading one.
INSTANTIATE_TEST_SUITE_P(Formats, HostileName,
    testing::Values(NameCase{ChannelFormat::Vdr, "News: Live", nullptr},
        NameCase{ChannelFormat::Vdr, "Hello, World", nullptr}, NameCase{ChannelFormat::Vdr, "A,B,", nullptr},
        NameCase{ChannelFormat::Vdr, kUtf8, nullptr}, NameCase{ChannelFormat::Vdr, kLong, nullptr},
        NameCase{ChannelFormat::Vdr, "", "empty"}, NameCase{ChannelFormat::Vdr, " #1 Hits", "'#'"},
        NameCase{ChannelFormat::Zap, "#1 Hits", "'#'"}, NameCase{ChannelFormat::Zap, "Hits #1", nullptr},
        NameCase{ChannelFormat::Vdr, "A|B", "'|'"}, NameCase{ChannelFormat::Vdr, "A;B", "';'"},
        NameCase{ChannelFormat::Vdr, "A\nB", "line break"}, NameCase{ChannelFormat::Dvbv5, "News: Live", nullptr},
        NameCase{ChannelFormat::Dvbv5, "A|B;C,D=E", nullptr}, NameCase{ChannelFormat::Dvbv5, "[x] # y", "']'"},
        NameCase{ChannelFormat::Dvbv5, kUtf8, nullptr}, NameCase{ChannelFormat::Dvbv5, kLong, nullptr},
        NameCase{ChannelFormat::Dvbv5, "trailing  ", nullptr}, NameCase{ChannelFormat::Dvbv5, " lead", "blank"},
        NameCase{ChannelFormat::Dvbv5, "", "empty"}, NameCase{ChannelFormat::Dvbv5, "A\rB", "line break"},
        NameCase{ChannelFormat::Zap, "A|B;C,D", nullptr}, NameCase{ChannelFormat::Zap, kUtf8, nullptr},
        NameCase{ChannelFormat::Zap, kLong, nullptr}, NameCase{ChannelFormat::Zap, "News: Live", "':'"},
        NameCase{ChannelFormat::Zap, "A\nB", "line break"}));

}  // namespace
