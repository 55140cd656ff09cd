// Bad input: every malformed line is reported with its line number, and
// reading goes on to report them all; texts that are no channel file at all
// are one clean error.

#include "FormatsTestSupport.h"

namespace {

// One malformed line and the error it has to cause. The format also picks the surrounding text, so
// the line must be bad in that format alone, without help from its neighbours.
struct BadLine {
    ChannelFormat format;
    std::string line;
    // Matched as a substring, so the rest of the wording may change without breaking the case.
    const char* message;  // part of the error
};

class MalformedLine : public testing::TestWithParam<BadLine> {};

// Thirteen fields, the count a VDR line needs. The first two VDR cases below drop the last field
// or add one, and expect the error to name 12 or 14 fields. The other channel lines there keep
// thirteen and spoil a single one.
const char* kGoodVdr = "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:0";
const char* kGoodZap = "A:11837:h:0:27500:101:102:1";

// The bad line stands third, between good ones and after a comment.
TEST_P(MalformedLine, IsReportedWithItsLineNumber)
{
    const BadLine& test = GetParam();
    std::string text;
    if (test.format == ChannelFormat::Dvbv5) {
        text = "# scan\n[A]\n" + test.line
            + "\n\tFREQUENCY = 11837000\n\tDELIVERY_SYSTEM = DVBS\n\n"
              "[B]\n\tFREQUENCY = 11837000\n\tDELIVERY_SYSTEM = DVBS\n";
    } else {
        // The same good line is used before and after the bad one. Both copies count as entries,
        // so the reader must not merge equal channels.
        const char* good = test.format == ChannelFormat::Vdr ? kGoodVdr : kGoodZap;
        text = "# scan\n" + std::string(good) + "\n" + test.line + "\n" + good + "\n";
    }
    const ChannelReadResult result = readChannelFile(text, test.format);
    // One error exactly: a bad line must not set off a second one further on. This is an ASSERT
    // because the checks below index errors[0].
    ASSERT_EQ(result.errors.size(), 1u) << errorsText(result.errors);
    EXPECT_EQ(result.errors[0].line, 3u);
    EXPECT_NE(result.errors[0].message.find(test.message), std::string::npos) << result.errors[0].message;
    // A bad line costs a dvbv5 file the whole channel around it, so of [A] and [B] only one entry
    // is left. In VDR and zap a line is a channel of its own, and both good neighbours stay.
    EXPECT_EQ(result.entries.size(), test.format == ChannelFormat::Dvbv5 ? 1u : 2u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, MalformedLine, testing::Values(
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1", "12 fields"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:0:9", "14 fields"},
    BadLine{ChannelFormat::Vdr, "A:11.8:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:0", "frequency"},
    BadLine{ChannelFormat::Vdr, "A:99999999:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:0", "frequency"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34Z2S0:S19.2E:27500:101:102:0:0:1:1:1:0", "letter 'Z'"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC33M2S0:S19.2E:27500:101:102:0:0:1:1:1:0", "C33"},
    BadLine{ChannelFormat::Vdr, "A:11837:HCM2S0:S19.2E:27500:101:102:0:0:1:1:1:0", "needs a number"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:X:27500:101:102:0:0:1:1:1:0", "source 'X'"},
    BadLine{ChannelFormat::Vdr, "A:330:HM256:C:6900:101:102:0:0:1:1:1:0", "polarisation"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:fast:101:102:0:0:1:1:1:0", "symbol rate"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101=x:102:0:0:1:1:1:0", "VPID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:70000:102:0:0:1:1:1:0", "VPID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102,x=deu:0:0:1:1:1:0", "APID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:1,2:0:1:1:1:0", "TPID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:17G2:1:1:1:0", "CAID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:65536:1:1:0", "SID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:-1:1:0", "NID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1::0", "TID"},
    BadLine{ChannelFormat::Vdr, "A:11837:HC34M2S0:S19.2E:27500:101:102:0:0:1:1:1:x", "RID"},
    BadLine{ChannelFormat::Vdr, ":@x News", "':@' needs a channel number"},
    BadLine{ChannelFormat::Vdr, ":@0", "':@' needs a channel number"},
    BadLine{ChannelFormat::Dvbv5, "\tFREQUENCY", "neither"},
    BadLine{ChannelFormat::Dvbv5, "\tSERVICE_ID = 70000", "SERVICE_ID"},
    BadLine{ChannelFormat::Dvbv5, "\tMODULATION = QAM/512", "modulation"},
    BadLine{ChannelFormat::Dvbv5, "\tINNER_FEC = 7/9", "code rate"},
    BadLine{ChannelFormat::Dvbv5, "\tPOLARIZATION = DIAGONAL", "HORIZONTAL"},
    BadLine{ChannelFormat::Dvbv5, "\tAUDIO_PID = 102 x", "PIDs"},
    BadLine{ChannelFormat::Dvbv5, "\tSYMBOL_RATE = -1", "symbol rate"},
    BadLine{ChannelFormat::Dvbv5, "\tFAVOURITE = 1", "unknown key FAVOURITE"},
    BadLine{ChannelFormat::Dvbv5, "\tTRANSPORT_ID = x", "TRANSPORT_ID"},
    BadLine{ChannelFormat::Zap, "A:11837:h:0:27500:101:102:1:9:9", "10 fields"},
    BadLine{ChannelFormat::Zap, "A:11837:h:x:27500:101:102:1", "satellite number"},
    BadLine{ChannelFormat::Zap, "A:11837:h:0:27500:101:99999:1", "APID"},
    BadLine{ChannelFormat::Zap, "A:330000000:INVERSION_AUTO:6900000:FEC_9_9:QAM_256:1:2:3", "code rate"},
    BadLine{ChannelFormat::Zap, "A:330000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_999:1:2:3", "modulation"},
    BadLine{ChannelFormat::Zap, "A:482000000:INVERSION_AUTO:8MHZ:FEC_2_3:FEC_NONE:QAM_16:TRANSMISSION_MODE_8K:"
                                "GUARD_INTERVAL_1_4:HIERARCHY_NONE:401:402:1", "BANDWIDTH_"},
    BadLine{ChannelFormat::Zap, "A:57028615:8VSB:49:52:x", "SID"}));
// clang-format on

TEST(MalformedLine, EveryBadLineIsReported)
{
    const ChannelReadResult result
        = readChannelFile(std::string(kGoodVdr) + "\nbad:1\n" + kGoodVdr + "\nworse:2\n", ChannelFormat::Vdr);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].line, 2u);
    EXPECT_EQ(result.errors[1].line, 4u);
}

TEST(MalformedDvbv5, ChannelWithoutFrequencyOrSystemIsReportedAtItsNameLine)
{
    const ChannelReadResult result = readChannelFile(
        "[A]\n\tDELIVERY_SYSTEM = DVBS\n[B]\n\tFREQUENCY = 1\n[C\n\tFREQUENCY = 1\n", ChannelFormat::Dvbv5);
    ASSERT_EQ(result.errors.size(), 3u) << errorsText(result.errors);
    EXPECT_EQ(result.errors[0].line, 1u);
    EXPECT_NE(result.errors[0].message.find("FREQUENCY"), std::string::npos);
    EXPECT_EQ(result.errors[1].line, 3u);
    EXPECT_NE(result.errors[1].message.find("DELIVERY_SYSTEM"), std::string::npos);
    EXPECT_EQ(result.errors[2].line, 5u);
}

TEST(MalformedDvbv5, AKeyGivenTwiceIsReportedAtTheSecond)
{
    const ChannelReadResult result
        = readChannelFile("[A]\n\tFREQUENCY = 1\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 2\n", ChannelFormat::Dvbv5);
    ASSERT_EQ(result.errors.size(), 1u) << errorsText(result.errors);
    EXPECT_EQ(result.errors[0].line, 4u);
    EXPECT_NE(result.errors[0].message.find("FREQUENCY given twice"), std::string::npos);
}

// A text that is refused as a whole, with the one error expected for it.
struct BadText {
    const char* what;
    std::string text;
    ChannelFormat format;
    // Counted from 1; 0 when the error belongs to the whole text, as for an empty one.
    std::size_t line;
    const char* message;
};

class NoChannelFile : public testing::TestWithParam<BadText> {};

TEST_P(NoChannelFile, IsOneCleanError)
{
    const BadText& test = GetParam();
    const ChannelReadResult result = readChannelFile(test.text, test.format);
    ASSERT_EQ(result.errors.size(), 1u) << test.what << "\n" << errorsText(result.errors);
    EXPECT_EQ(result.errors[0].line, test.line) << test.what;
    EXPECT_NE(result.errors[0].message.find(test.message), std::string::npos) << result.errors[0].message;
    EXPECT_TRUE(result.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, NoChannelFile,
    testing::Values(BadText{"empty", "", ChannelFormat::Vdr, 0, "empty"},
        BadText{"only comments and blanks", "# nothing\n\n", ChannelFormat::Zap, 0, "empty"},
        BadText{"binary", std::string(kGoodVdr) + "\n" + std::string("\0\1\2\3", 4), ChannelFormat::Vdr, 2, "binary"},
        BadText{
            "Latin-1", std::string(kGoodZap) + "\nK\xf6ln:11837:h:0:27500:101:102:1\n", ChannelFormat::Zap, 2, "UTF-8"},
        BadText{"huge line", std::string(kGoodVdr) + "\n" + std::string(100'000, 'a') + "\n", ChannelFormat::Vdr, 2,
            "longer than"},
        BadText{"dvbv5 as vdr", readFixture("channels.dvbv5"), ChannelFormat::Vdr, 3, "dvbv5 file, not vdr"},
        BadText{"vdr as zap", readFixture("channels.conf"), ChannelFormat::Zap, 4, "vdr file, not zap"},
        BadText{"zap as dvbv5", readFixture("channels.zap"), ChannelFormat::Dvbv5, 2, "zap file, not dvbv5"}));

}  // namespace
