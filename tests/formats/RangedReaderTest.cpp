// Large texts read in ranges on several threads give exactly what one
// reading gives: every fixture (good, malformed, hostile), in every format,
// cut into ranges from a byte up, against the format's one-pass reader, and
// the plain-text checks against one pass over texts with a problem near
// every place a cut can fall.

#include "FormatsTestSupport.h"

#include "formats/RangedReader.h"
#include "formats/TextLines.h"
#include "formats/TextRanges.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr ChannelFormat kFormats[] = {ChannelFormat::Vdr, ChannelFormat::Dvbv5, ChannelFormat::Zap};
// Range sizes from a byte (every line a range) up to more than a fixture.
constexpr std::size_t kRangeSizes[] = {1, 2, 3, 7, 16, 50, 120, 400, 1500, 100'000};
constexpr unsigned kThreads[] = {1, 4};

std::string lossesText(const std::vector<ChannelLoss>& losses)
{
    std::string text;
    for (const ChannelLoss& loss : losses)
        text += loss.what + ": " + std::to_string(loss.entries) + "\n";
    return text;
}

void expectSameResult(const ChannelReadResult& ranged, const ChannelReadResult& whole)
{
    expectSameEntries(ranged.entries, whole.entries);
    EXPECT_EQ(ranged.lines, whole.lines);
    EXPECT_EQ(errorsText(ranged.errors), errorsText(whole.errors));
    EXPECT_EQ(lossesText(ranged.losses), lossesText(whole.losses));
}

std::string problemText(const std::optional<ChannelFileError>& problem)
{
    return problem ? std::to_string(problem->line) + ": " + problem->message : "none";
}

std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(QUORVEL_FORMATS_DATA))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<ChannelFormat> fixtureFormat(const std::string& name)
{
    if (name.ends_with(".conf"))
        return ChannelFormat::Vdr;
    if (name.ends_with(".dvbv5"))
        return ChannelFormat::Dvbv5;
    if (name.ends_with(".zap"))
        return ChannelFormat::Zap;
    return std::nullopt;
}

// Every fixture read in its own format and in the others (which makes
// nearly every line an error), cut every way.
TEST(RangedReader, ReadsEveryFixtureInEveryFormatAsOnePass)
{
    const std::vector<std::string> names = fixtureNames();
    ASSERT_GE(names.size(), 6u);
    for (const std::string& name : names) {
        const std::string text = readFixture(name);
        ASSERT_FALSE(findTextProblem(text)) << name;
        for (const ChannelFormat format : kFormats) {
            const ChannelReadResult whole = RangedReader::readInOnePass(text, format);
            for (const std::size_t size : kRangeSizes) {
                for (const unsigned threads : kThreads) {
                    SCOPED_TRACE(name + " as " + std::string(channelFormatName(format)) + ", ranges of "
                        + std::to_string(size) + " bytes on " + std::to_string(threads) + " threads");
                    const RangedReader reader(TextRanges(0, size, threads));
                    expectSameResult(reader.read(text, format), whole);
                }
            }
        }
    }
}

// The malformed fixtures hold what their comments say, so the comparison
// above sees errors near every cut, numbers moved by ":@N" and numbers
// above INT_MAX.
TEST(RangedReader, MalformedFixturesAreMalformed)
{
    for (const std::string& name : fixtureNames()) {
        const std::optional<ChannelFormat> format = fixtureFormat(name);
        ASSERT_TRUE(format) << name;
        if (name.starts_with("channels."))
            continue;
        const ChannelReadResult whole = RangedReader::readInOnePass(readFixture(name), *format);
        EXPECT_GE(whole.errors.size(), 5u) << name;
        EXPECT_GE(whole.entries.size(), 4u) << name;
        EXPECT_FALSE(whole.losses.empty()) << name;
    }
    const ChannelReadResult vdr = RangedReader::readInOnePass(readFixture("malformed.conf"), ChannelFormat::Vdr);
    std::vector<int> numbers;
    for (const TunProgDataTag& entry : vdr.entries)
        numbers.push_back(entry.nChannel);
    EXPECT_EQ(numbers, (std::vector<int>{1, 10, 11, 20, 21, 22, 30, 31}));
    const std::string overflow
        = errorsText(RangedReader::readInOnePass(readFixture("overflow.conf"), ChannelFormat::Vdr).errors);
    EXPECT_NE(overflow.find("channel number above 2147483647"), std::string::npos) << overflow;
    const std::string dvbv5
        = errorsText(RangedReader::readInOnePass(readFixture("malformed.dvbv5"), ChannelFormat::Dvbv5).errors);
    EXPECT_NE(dvbv5.find("3: \"KEY = VALUE\" before the first"), std::string::npos) << dvbv5;
    EXPECT_NE(dvbv5.find("FREQUENCY given twice"), std::string::npos) << dvbv5;
}

// A range begins only at a line start, so never inside a multi-byte
// character, and in dvbv5 only at a "[name]" line, so a channel (and a key
// given twice in it) never spans two ranges.
TEST(TextRanges, CutsOnlyAtLineStartsAndDvbv5OnlyAtChannels)
{
    std::vector<std::string> texts;
    for (const std::string& name : fixtureNames())
        texts.push_back(readFixture(name));
    texts.push_back("K\xc3\xb6ln\n\xe7\x94\xb5\xe8\xa7\x86\n\xf0\x9f\x93\xba\n[x]\n");
    texts.push_back("no line end at all");
    texts.push_back("\n\n\n");
    for (const std::string& text : texts) {
        for (const TextRanges::Start start : {TextRanges::Start::AnyLine, TextRanges::Start::SectionLine}) {
            for (const std::size_t size : kRangeSizes) {
                const std::vector<std::string_view> ranges = TextRanges(0, size, 1).cut(text, start);
                std::string joined;
                for (std::size_t i = 0; i < ranges.size(); ++i) {
                    ASSERT_FALSE(ranges[i].empty());
                    EXPECT_TRUE(i + 1 == ranges.size() || ranges[i].ends_with('\n')) << i;
                    EXPECT_TRUE(i == 0 || start == TextRanges::Start::AnyLine || ranges[i].starts_with('[')) << i;
                    joined += ranges[i];
                }
                EXPECT_EQ(joined, text);
            }
        }
    }
    const std::string dvbv5 = readFixture("channels.dvbv5");
    EXPECT_GT(TextRanges(0, 1, 1).cut(dvbv5, TextRanges::Start::SectionLine).size(), 10u);
    // The programs' own: small texts are not cut.
    EXPECT_EQ(TextRanges().cut(dvbv5, TextRanges::Start::AnyLine).size(), 1u);
}

std::string longLine(std::size_t length)
{
    return std::string(length, 'a');
}

// clang-format off
const std::string kProblemTexts[] = {
    "",
    "  \n\t\n\r\n \n",
    "\n\n\n\n\n\n\n\nx",
    "x\n \n\t\n\n\n\n",
    "A:1\r\nB:2\r\n\r\nC:3\r\n",
    "K\xc3\xb6ln\n\xe7\x94\xb5\xe8\xa7\x86\n\xf0\x9f\x93\xba\n",
    std::string("\0first\n", 7),
    std::string("a\nb\nc\0\nd\n", 9),
    std::string("a\nb\nc\nd\0", 8),
    "a\nb\n\n\n\x01\n",
    "a\nb\nc\x7f\n",
    "a\n\x1b[0m\n",
    "a\nb\nK\xf6ln\n",
    "a\nb\n\xc3\n\xb6\n",
    "a\n\xe2\x82\nb\n",
    "a\n\xf5\x80\x80\x80\n",
    "a\n\xc0\xaf\n",
    "a\n\xed\xa0\x80\n",
    "a\nb\n\xf4\x90\x80\x80\n",
    "a\nbad \xff here\nand \x02 here\n",
    "ok\n" + longLine(kMaxLineLength) + "\nok\n",
    "ok\n" + longLine(kMaxLineLength + 1) + "\nok\n",
    "ok\n" + longLine(kMaxLineLength) + "\r\nok\n",
    "ok\n" + longLine(kMaxLineLength - 1) + "\xc3\xb6\nok\n",
    "ok\nok\nok\n" + longLine(3 * kMaxLineLength) + "\x01\n",
    "\n\n \n" + longLine(kMaxLineLength + 1),
};
// clang-format on

TEST(RangedReader, FindsTheSameTextProblemAsOnePass)
{
    std::vector<std::string> texts(std::begin(kProblemTexts), std::end(kProblemTexts));
    for (const std::string& name : fixtureNames()) {
        const std::string text = readFixture(name);
        texts.push_back(text);
        // The fixture with a NUL, a Latin-1 byte and a bad lead byte halfway.
        for (const std::string_view bad :
            {std::string_view("\0", 1), std::string_view("\xe9"), std::string_view("\xc3(")}) {
            std::string broken = text;
            broken.insert(broken.size() / 2, bad);
            texts.push_back(broken);
        }
    }
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::string& text = texts[t];
        const std::string whole = problemText(findTextProblem(text));
        for (const std::size_t size : kRangeSizes) {
            for (const unsigned threads : kThreads) {
                SCOPED_TRACE("text " + std::to_string(t) + ", ranges of " + std::to_string(size) + " bytes on "
                    + std::to_string(threads) + " threads");
                EXPECT_EQ(problemText(RangedReader(TextRanges(0, size, threads)).findTextProblem(text)), whole);
            }
        }
    }
}

// A text large enough for the programs' own ranges (a few of its lines
// broken) reads through readChannelFile as in one pass, names included.
TEST(RangedReader, LargeTextReadsInRangesAsInOnePass)
{
    std::vector<TunProgDataTag> entries = readChannelFile(readFixture("channels.conf"), ChannelFormat::Vdr).entries;
    ASSERT_FALSE(entries.empty());
    const std::size_t count = entries.size();
    for (std::size_t i = count; i < 40'000; ++i) {
        TunProgDataTag entry = entries[i % count];
        entry.nChannel = static_cast<int>(i + 1);
        entry.strName = "Programme " + std::to_string(i + 1) + " \xc3\xb6";
        entries.push_back(entry);
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].nChannel = static_cast<int>(i + 1);
    for (const ChannelFormat format : kFormats) {
        SCOPED_TRACE(channelFormatName(format));
        std::string text = writeChannelFile(entries, format).text;
        ASSERT_GT(TextRanges().cut(text, TextRanges::Start::AnyLine).size(), 4u);
        for (const std::size_t at : {text.size() / 3, text.size() / 2, text.size() - 100}) {
            const std::size_t lineStart = text.rfind('\n', at) + 1;
            text.insert(lineStart, format == ChannelFormat::Dvbv5 ? "\tFAVOURITE = 1\n" : "broken line\n");
        }
        ASSERT_FALSE(findTextProblem(text));
        const ChannelReadResult whole = RangedReader::readInOnePass(text, format);
        ASSERT_EQ(whole.errors.size(), 3u) << errorsText(whole.errors);
        expectSameResult(readChannelFile(text, format), whole);
    }
}

}  // namespace
