// The dvbv5 reader's one-pass path for plain "KEY = VALUE" lines against the
// line walk that handles every other line: each layout of a line reads to
// the same value, wherever in a text the line stands.

#include "FormatsTestSupport.h"

namespace {

struct Layout {
    const char* what;
    std::string line;  // sets SERVICE_ID or FREQUENCY
    DWORD serviceId;   // 0: FREQUENCY is tested
    DWORD frequency;
};

class Dvbv5Layout : public testing::TestWithParam<Layout> {};

TEST_P(Dvbv5Layout, ReadsTheSameValueAnywhereInTheText)
{
    const Layout& test = GetParam();
    const std::string other = test.serviceId != 0 ? "\tFREQUENCY = 11837000" : "\tSERVICE_ID = 7";
    // The line in the middle, and as the last line with and without its end.
    const std::string head = "[A]\n\tDELIVERY_SYSTEM = DVBS\n";
    std::string middle = head;
    middle.append(test.line).append("\n").append(other).append("\n");
    std::string last = head;
    last.append(other).append("\n").append(test.line);
    const std::string lastUnended = last;
    last.append("\n");
    for (const std::string& text : {middle, last, lastUnended}) {
        const ChannelReadResult result = readChannelFile(text, ChannelFormat::Dvbv5);
        ASSERT_TRUE(result.errors.empty()) << test.what << ": " << errorsText(result.errors);
        ASSERT_EQ(result.entries.size(), 1u) << test.what;
        EXPECT_EQ(result.entries[0].wServiceID, test.serviceId != 0 ? test.serviceId : 7u) << test.what;
        EXPECT_EQ(result.entries[0].dwFrequency, test.serviceId != 0 ? 11837000u : test.frequency) << test.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, Dvbv5Layout, testing::Values(
    Layout{"as dvbv5-scan writes it", "\tSERVICE_ID = 1234",          1234, 0},
    Layout{"no blanks",               "SERVICE_ID=1234",              1234, 0},
    Layout{"tabs and spaces",         "  SERVICE_ID \t=\t 1234 \t",   1234, 0},
    Layout{"CR LF",                   "\tSERVICE_ID = 1234\r",        1234, 0},
    Layout{"CR after blanks",         "\tSERVICE_ID = 1234  \r",      1234, 0},
    Layout{"leading zeros",           "\tSERVICE_ID = 000001234",     1234, 0},
    Layout{"one digit",               "\tSERVICE_ID = 5",             5, 0},
    Layout{"largest id",              "\tSERVICE_ID = 65535",         65535, 0},
    Layout{"plus sign",               "\tSERVICE_ID = +12",           12, 0},
    Layout{"eight digits",            "\tFREQUENCY = 11837000",       0, 11837000},
    Layout{"nine digits",             "\tFREQUENCY = 474000000",      0, 474000000},
    Layout{"ten digits",              "\tFREQUENCY = 4294967295",     0, 4294967295u},
    Layout{"digits then blank",       "\tFREQUENCY = 10714000 ",      0, 10714000}));
// clang-format on

}  // namespace
