// Which format a text is in, judged by its content.

#include "FormatsTestSupport.h"

namespace {

// Hands texts to detectChannelFormat and compares the format it finds with the expected one. Each
// case carries a label, a text and the answer, where std::nullopt means that no format may claim
// the text. The cases run from whole fixture files through single lines to texts of other kinds,
// and one test body serves them all.
struct DetectionCase {
    const char* what;
    std::string text;
    std::optional<ChannelFormat> format;
};

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, RecognisesTheFormat)
{
    // An empty answer equals only another empty one, so a guess on a std::nullopt case fails. The
    // label tells which case it was.
    EXPECT_EQ(detectChannelFormat(GetParam().text), GetParam().format) << GetParam().what;
}

const std::string kVdr = "Das Erste;ARD:11837:HC34M2S0:S19.2E:27500:101=2:102=deu@3:104:0:28106:1:1101:0\n";
// Thirteen colon-separated fields, as many as kVdr has, so counting fields cannot tell the two
// apart; what stands in them must.
const std::string kTzap = "rbb:482000000:INVERSION_AUTO:BANDWIDTH_8_MHZ:FEC_2_3:FEC_NONE:QAM_16:"
                          "TRANSMISSION_MODE_8K:GUARD_INTERVAL_1_4:HIERARCHY_NONE:401:402:16513\n";

// The binary text gives its length of 9 because it ends in two NUL bytes, which a string built
// from the bare pointer would lose. Its literal is split after \x7f since the E that follows would
// be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Formats, Detection,
    testing::Values(DetectionCase{"vdr fixture", readFixture("channels.conf"), ChannelFormat::Vdr},
        DetectionCase{"dvbv5 fixture", readFixture("channels.dvbv5"), ChannelFormat::Dvbv5},
        DetectionCase{"zap fixture", readFixture("channels.zap"), ChannelFormat::Zap},
        DetectionCase{"vdr line", kVdr, ChannelFormat::Vdr},
        DetectionCase{"vdr group line first", ":@10 News\n" + kVdr, ChannelFormat::Vdr},
        DetectionCase{"vdr after comments", "# list\n\n" + kVdr, ChannelFormat::Vdr},
        DetectionCase{"vdr with CRLF", "A:330:M256:C:6900:1:2:0:0:1:0:0:0\r\n", ChannelFormat::Vdr},
        DetectionCase{"tzap has 13 fields too", kTzap, ChannelFormat::Zap},
        DetectionCase{"szap", "Das Erste:11837:h:0:27500:101:102:28106\n", ChannelFormat::Zap},
        DetectionCase{"szap without SID", "Das Erste:11837:h:0:27500:101:102\n", ChannelFormat::Zap},
        DetectionCase{"libdvbv5 satellite zap", "arte:10743750:V:22000000:401:402:28724\n", ChannelFormat::Zap},
        DetectionCase{"czap", "K:330000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_256:1:2:3\n", ChannelFormat::Zap},
        DetectionCase{"azap", "A:57028615:8VSB:49:52:3\n", ChannelFormat::Zap},
        DetectionCase{"dvbv5", "[A]\n\tSERVICE_ID = 1\n", ChannelFormat::Dvbv5},
        DetectionCase{"store file", "Channel\tFrequency\tName\n1\t11837000\tA\n", std::nullopt},
        DetectionCase{"empty", "", std::nullopt}, DetectionCase{"blank lines", "\n \n\t\n", std::nullopt},
        DetectionCase{"binary",
            std::string("\x7f"
                        "ELF\x02\x01\x01\0\0",
                9),
            std::nullopt},
        DetectionCase{"prose", "hello world\n", std::nullopt},
        DetectionCase{"csv", "name,frequency\nA,11837\n", std::nullopt}));

}  // namespace
