// Every fixture file in the data folder reads in its format with exactly
// these errors, at these lines, and its entries get these channel numbers:
// the good files without an error, the malformed ones with bad lines of
// every kind between good ones, ":@N" lines that move the numbers or do
// not, and numbers that pass INT_MAX.

#include "FormatsTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

// Holds the readers to exact results. The first test reads each fixture file and compares error
// texts, channel numbers and source lines with the file's row in kFixtures. The second writes a
// list of thousands of entries in each format, inserts three broken lines and expects errors at
// just those lines. Errors are compared as whole text in the first test, so a changed wording or a
// line added to a fixture means a change to its row.
struct FixtureRead {
    const char* file;
    ChannelFormat format;
    std::vector<int> channels;
    // Not owned: it points to a literal or into one of the strings below, which must outlive the
    // table and stay unchanged.
    const char* errors;  // errorsText of the result
};

const char* const kVdrFields
    = " fields; a VDR channel has 13 (name:frequency:parameters:source:srate:VPID:APID:TPID:CAID:SID:NID:TID:RID)";

// Gives 1, 2 ... last, the numbers of a file whose entries are simply counted. The argument must
// not be negative, as the cast would turn it into a huge size.
std::vector<int> counting(int last)
{
    std::vector<int> numbers(static_cast<std::size_t>(last));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<int>(i + 1);
    return numbers;
}

// Has to stay above kOverflowErrors and kFixtures: objects in one file are initialised from top to
// bottom, and both of them use this string while they are being built.
const std::string kMalformedVdrErrors = std::string("8: 12") + kVdrFields
    + "\n"
      "9: ':@' needs a channel number from 1 to 2147483647\n"
      "10: ':@' needs a channel number from 1 to 2147483647\n"
      "14: source 'X' is none of S<position>, C, T, A\n"
      "21: SID '65536' is not a number from 0 to 65535\n";
const std::string kOverflowErrors = kMalformedVdrErrors
    + "24: channel number above 2147483647\n"
      "25: 10"
    + kVdrFields
    + "\n"
      "27: channel number above 2147483647\n"
      "29: channel number above 2147483647\n"
      "30: 14"
    + kVdrFields + "\n";

// In overflow.conf the last entry gets 2147483647, the largest int, and what follows is reported
// instead of wrapping to a negative number. In the malformed dvbv5 and zap files the numbers run
// on without a gap, 1 to 6 and 1 to 9, so a rejected channel uses up no number.
const FixtureRead kFixtures[] = {
    {"channels.conf", ChannelFormat::Vdr,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 50, 51, 52, 53, 100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 203, 204,
            205},
        ""},
    {"channels.dvbv5", ChannelFormat::Dvbv5, counting(19), ""},
    {"channels.zap", ChannelFormat::Zap, counting(22), ""},
    {"malformed.conf", ChannelFormat::Vdr, {1, 10, 11, 20, 21, 22, 30, 31}, kMalformedVdrErrors.c_str()},
    {"overflow.conf", ChannelFormat::Vdr, {1, 10, 11, 20, 21, 22, 2147483647}, kOverflowErrors.c_str()},
    {"malformed.dvbv5", ChannelFormat::Dvbv5, counting(6),
        "3: \"KEY = VALUE\" before the first \"[name]\" line\n"
        "4: \"KEY = VALUE\" before the first \"[name]\" line\n"
        "15: unknown key FAVOURITE\n"
        "21: FREQUENCY given twice in one channel\n"
        "26: the channel has no FREQUENCY\n"
        "29: \"[\" without its closing \"]\"\n"
        "31: text after the name's closing \"]\"\n"
        "34: SERVICE_ID = 70000: not a number from 0 to 65535\n"
        "35: MODULATION = QAM/512: not a modulation libdvbv5 knows\n"
        "38: neither a \"[name]\" line nor a \"KEY = VALUE\" line\n"
        "46: the channel has no DELIVERY_SYSTEM\n"
        "55: SYMBOL_RATE = x: not a symbol rate from 0 to 4294967295\n"},
    {"malformed.zap", ChannelFormat::Zap, counting(9),
        "4: 10 fields, none of the szap (8), czap (9), tzap (13) or azap (6) layouts\n"
        "6: satellite number 'x' is not a number from 0 to 255\n"
        "10: APID '99999' is not a PID from 0 to 65535\n"
        "12: 'FEC_9_9' is not a code rate (FEC_NONE, FEC_1_2 ... FEC_AUTO)\n"
        "13: 'QAM_999' is not a modulation (QPSK, QAM_16 ... QAM_AUTO, 8VSB)\n"
        "15: '8MHZ' is not a BANDWIDTH_... value\n"
        "17: SID 'x' is not a number from 0 to 65535\n"
        "20: 1 fields, none of the szap (8), czap (9), tzap (13) or azap (6) layouts\n"},
};

TEST(FixtureFile, EveryFixtureReadsWithItsErrorsAndNumbers)
{
    std::vector<std::string> files;
    // Takes each entry directly in the folder, whatever its kind, so a stray file there fails the
    // comparison below.
    for (const auto& item : std::filesystem::directory_iterator(QUORVEL_FORMATS_DATA))
        files.push_back(item.path().filename().string());
    std::vector<std::string> listed;
    for (const FixtureRead& fixture : kFixtures)
        listed.emplace_back(fixture.file);
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared. That catches a file without a row, a row without a file and a row given twice.
    std::sort(files.begin(), files.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(files, listed) << "every fixture file needs its row here";

    for (const FixtureRead& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::string text = readFixture(fixture.file);
        const ChannelReadResult result = readChannelFile(text, fixture.format);
        EXPECT_EQ(errorsText(result.errors), fixture.errors);
        std::vector<int> channels;
        for (const TunProgDataTag& entry : result.entries)
            channels.push_back(entry.nChannel);
        EXPECT_EQ(channels, fixture.channels);
        // The two lists run in parallel, one source line for each entry. Entries keep the order of
        // the file, so the line numbers may not go down.
        ASSERT_EQ(result.lines.size(), result.entries.size());
        EXPECT_TRUE(std::is_sorted(result.lines.begin(), result.lines.end()));
        // The good fixtures too hold something that the entries cannot keep, so each read has to
        // report a loss.
        EXPECT_FALSE(result.losses.empty());
    }
}

// A long list written and read back, with a few lines broken near its
// start, middle and end: exactly those lines are errors, and every other
// entry comes back with its name.
TEST(FixtureFile, ALongTextReportsEachBrokenLineAtItsNumber)
{
    std::vector<TunProgDataTag> entries = readChannelFile(readFixture("channels.conf"), ChannelFormat::Vdr).entries;
    ASSERT_FALSE(entries.empty());
    const std::size_t count = entries.size();
    // Repeats the fixture's entries in turn until there are 5000. The count is taken beforehand
    // because the vector grows in the loop; with 28 entries, index 28 copies entry 0 and index 29
    // copies entry 1.
    for (std::size_t i = count; i < 5000; ++i)
        entries.push_back(entries[i % count]);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Numbers without gaps and a different name for each entry replace the repeated ones. The
        // two escaped bytes are one UTF-8 letter, so the names are not plain ASCII.
        entries[i].nChannel = static_cast<int>(i + 1);
        entries[i].strName = "Programme " + std::to_string(i + 1) + " \xc3\xb6";
    }
    for (const ChannelFormat format : {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap}) {
        SCOPED_TRACE(channelFormatName(format));
        std::string text = writeChannelFile(entries, format).text;
        std::vector<std::size_t> broken;
        // The three positions are worked out once, from the text before anything is inserted. They
        // go upwards, so a later insertion comes after the earlier ones and leaves their recorded
        // line numbers valid.
        for (const std::size_t at : {text.size() / 10, text.size() / 2, text.size() - 100}) {
            // Steps back to the start of the line so that no existing line is cut in two. Without
            // a line break before the position, rfind gives npos, and adding 1 wraps it to 0, the
            // start of the text.
            const std::size_t lineStart = text.rfind('\n', at) + 1;
            text.insert(lineStart, format == ChannelFormat::Dvbv5 ? "\tFAVOURITE = 1\n" : "broken line\n");
            broken.push_back(static_cast<std::size_t>(
                                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n'))
                + 1);
        }
        std::sort(broken.begin(), broken.end());
        const ChannelReadResult result = readChannelFile(text, format);
        // Stops here on any other count, since the loop below indexes three errors.
        ASSERT_EQ(result.errors.size(), 3u) << errorsText(result.errors);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(result.errors[i].line, broken[i]) << errorsText(result.errors);
        // dvbv5 drops the channel with the unknown key.
        const std::size_t expected = format == ChannelFormat::Dvbv5 ? entries.size() - 3 : entries.size();
        // For dvbv5 this also needs the three insertions to land in three different channels: 5000
        // entries leave 4997. For the others it shows that the writer left no entry out, as its
        // own errors are not looked at.
        ASSERT_EQ(result.entries.size(), expected);
        EXPECT_EQ(result.entries.front().strName.view(), "Programme 1 \xc3\xb6");
        // A reader that lost its place after a broken line would take a name from the wrong text.
        // The assertion stops at the first such entry instead of printing thousands.
        for (const TunProgDataTag& entry : result.entries)
            ASSERT_TRUE(entry.strName.view().starts_with("Programme ")) << entry.strName.view();
    }
}

}  // namespace
