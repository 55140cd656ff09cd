// The form's data exchange through the real dialog: which texts each kind of
// field accepts, the prompt for the rest, where the focus goes, and which
// members a refused exchange has copied.

#include "tests/app/EditorFields.h"
#include "tests/app/FakeBoardDialogTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Boxes = std::vector<std::string>;
// Used in two roles: the id of the button to click and the result run() gives once OK is accepted.
constexpr int kOK = static_cast<int>(IDOK);

// The prompts are compared as whole strings, so a change of wording in the dialog has to be
// repeated here.
constexpr const char* kSignedPrompt = "Please enter an integer between -2147483648 and 2147483647.";
constexpr const char* kUnsigned32Prompt = "Please enter an integer between 0 and 4294967295.";
constexpr const char* kUnsigned16Prompt = "Please enter an integer between 0 and 65535.";
constexpr const char* kUnsigned8Prompt = "Please enter an integer between 0 and 255.";

const FormField& fieldOf(int id)
{
    const auto it
        = std::find_if(kFormFields.begin(), kFormFields.end(), [id](const FormField& f) { return f.id == id; });
    EXPECT_NE(it, kFormFields.end()) << "no form field " << id;
    return *it;
}

// Each round adds nine letters and one digit, so 1000 rounds give 10000 characters. The digit
// cycles from 0 to 9, which makes neighbouring blocks differ.
std::string longName()
{
    std::string name;
    for (int i = 0; i < 1000; ++i)
        name += "abcdefghi" + std::to_string(i % 10);
    return name;
}

// One typed text and its expected outcome. Either member or prompt is set, never both; the test
// takes a non-null member as the sign that the text is accepted.
struct ExchangeCase {
    const char* name;
    int id;
    std::string text;
    // The member after an accepted exchange; null when the text is refused.
    const char* member;
    const char* prompt = nullptr;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out)
{
    *out << c.name;
}

ExchangeCase accepted(const char* name, int id, std::string text, const char* member)
{
    return {name, id, std::move(text), member, nullptr};
}

ExchangeCase refused(const char* name, int id, std::string text, const char* prompt)
{
    return {name, id, std::move(text), nullptr, prompt};
}

// These two strings must be defined before kCases and outlive it: the table stores their c_str()
// pointers, and objects in one file are initialized in the order they are written.
const std::string kLongName = longName();
// The literal is split after \x9C because a hex escape takes every hex digit that follows, and the
// "be" of "ber" would be read as part of it. The text mixes two-, three- and four-byte UTF-8
// sequences with a tab, a backslash and quotes.
const std::string kUtf8Name = "\xC3\x9C"
                              "ber \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E \t\\ \"quoted\" end";

// Limits are tested from both sides, such as 255 accepted and 256 refused. Accepted numbers are
// expected in plain decimal form, so "007" and "+3" come back as "7" and "3". An unsigned field
// refuses the minus sign itself, which is why even "-0" fails. ProgNr with 4294967295 fits 32 bits
// and must still be refused.
const ExchangeCase kCases[] = {
    accepted("ChannelPlain", IDC_CHANNEL, "5", "5"),
    accepted("ChannelBlanksAround", IDC_CHANNEL, " 7\t", "7"),
    accepted("ChannelNegative", IDC_CHANNEL, "-1", "-1"),
    accepted("ChannelPlusSign", IDC_CHANNEL, "+3", "3"),
    accepted("ChannelLeadingZeros", IDC_CHANNEL, "007", "7"),
    accepted("ChannelMaximum", IDC_CHANNEL, "2147483647", "2147483647"),
    accepted("ChannelMinimum", IDC_CHANNEL, "-2147483648", "-2147483648"),
    refused("ChannelEmpty", IDC_CHANNEL, "", kSignedPrompt),
    refused("ChannelBlanksOnly", IDC_CHANNEL, " \t ", kSignedPrompt),
    refused("ChannelTrailingLetter", IDC_CHANNEL, "12a", kSignedPrompt),
    refused("ChannelAboveMaximum", IDC_CHANNEL, "2147483648", kSignedPrompt),
    refused("ChannelBelowMinimum", IDC_CHANNEL, "-2147483649", kSignedPrompt),
    refused("ChannelTwoMinusSigns", IDC_CHANNEL, "--1", kSignedPrompt),
    refused("ChannelSignOnly", IDC_CHANNEL, "-", kSignedPrompt),
    refused("ChannelInnerBlank", IDC_CHANNEL, "1 2", kSignedPrompt),
    refused("ChannelHexadecimal", IDC_CHANNEL, "0x10", kSignedPrompt),
    refused("ChannelHugeDigitString", IDC_CHANNEL, "99999999999999999999999", kSignedPrompt),
    accepted("FrequencyMaximum", IDC_FREQUENCY, "4294967295", "4294967295"),
    accepted("FrequencyPlusSign", IDC_FREQUENCY, "+12", "12"),
    refused("FrequencyAboveMaximum", IDC_FREQUENCY, "4294967296", kUnsigned32Prompt),
    refused("FrequencyMinusOne", IDC_FREQUENCY, "-1", kUnsigned32Prompt),
    refused("FrequencyMinusZero", IDC_FREQUENCY, "-0", kUnsigned32Prompt),
    refused("FrequencyEmpty", IDC_FREQUENCY, "", kUnsigned32Prompt),
    accepted("ModulationMaximum", IDC_MODULATION, "255", "255"),
    refused("ModulationAboveMaximum", IDC_MODULATION, "256", kUnsigned8Prompt),
    refused("ModulationMinusOne", IDC_MODULATION, "-1", kUnsigned8Prompt),
    accepted("VideoPidMaximum", IDC_VIDEOPID, "65535", "65535"),
    refused("VideoPidAboveMaximum", IDC_VIDEOPID, "65536", kUnsigned16Prompt),
    accepted("ProgNrMaximum", IDC_PROGNR, "65535", "65535"),
    refused("ProgNrAboveMaximum", IDC_PROGNR, "65536", kUnsigned16Prompt),
    refused("ProgNrFarAboveMaximum", IDC_PROGNR, "4294967295", kUnsigned16Prompt),
    accepted("NameEmpty", IDC_NAME, "", ""),
    accepted("NameTenThousandCharacters", IDC_NAME, kLongName, kLongName.c_str()),
    accepted("NameAnyUtf8", IDC_NAME, kUtf8Name, kUtf8Name.c_str()),
};

class DataExchangeTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(DataExchangeTest, OkAcceptsOrRefusesTheText)
{
    const ExchangeCase& c = GetParam();
    const FormField& field = fieldOf(c.id);
    // The input is queued before run(), which then works through it.
    script().type(c.id, c.text).click(kOK);

    const std::intptr_t result = run();

    if (c.member != nullptr) {
        EXPECT_EQ(result, kOK);
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(field.member(dialog()), c.member);
        // The checks below describe a refusal, so an accepted text ends here.
        return;
    }
    // The only OK was refused, so run() gives -1 instead of kOK.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(boxTexts(), (Boxes{c.prompt}));
    // A fatal check, because the lines below dereference the focused control.
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), c.id);
    // A refusal leaves the typed text as it was and selects all of it: "12a" is selected from 0 to
    // 3, an empty text from 0 to 0.
    EXPECT_EQ(model().focus()->text(), c.text);
    EXPECT_EQ(model().focus()->selectionStart(), 0u);
    EXPECT_EQ(model().focus()->selectionEnd(), c.text.size());
}

// The case name becomes part of the test name, so it has to be unique within kCases and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Texts, DataExchangeTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ExchangeCase>& row) { return row.param.name; });

using FieldWidthTest = FakeBoardDialogTest;

// Every numeric field by its width: the largest value passes, one more is
// refused with that width's prompt. The 16-bit record fields have 32-bit
// members, so the form itself must hold them to 16 bits.
TEST_F(FieldWidthTest, EveryNumericFieldHoldsExactlyItsWidth)
{
    for (const FormField& field : kFormFields) {
        const char* largest = nullptr;
        const char* tooLarge = nullptr;
        const char* prompt = nullptr;
        switch (field.kind) {
        // clang-format off
        case FieldKind::Signed32: largest = "2147483647"; tooLarge = "2147483648"; prompt = kSignedPrompt; break;
        case FieldKind::Unsigned32: largest = "4294967295"; tooLarge = "4294967296"; prompt = kUnsigned32Prompt; break;
        case FieldKind::Unsigned16: largest = "65535"; tooLarge = "65536"; prompt = kUnsigned16Prompt; break;
        case FieldKind::Unsigned8: largest = "255"; tooLarge = "256"; prompt = kUnsigned8Prompt; break;
        // clang-format on
        case FieldKind::Check:
        // Check boxes and texts have no numeric limit to probe.
        case FieldKind::Text:
            continue;
        }
        SCOPED_TRACE(field.name);

        // A new dialog and an empty box list for each field, so that the single prompt expected
        // below can only come from this round.
        newDialog();
        clearBoxes();
        // Both attempts happen in one run. For a 16-bit field, 65536 brings up the prompt and
        // keeps the dialog open, then 65535 is accepted and ends it, so run() gives kOK with
        // exactly one box shown.
        script().type(field.id, tooLarge).click(kOK);
        // The focus has to be checked between the two attempts, while the refusal is still the
        // latest event. The ASSERT leaves only this lambda, and the captured field stays valid
        // because run() is called in the same iteration.
        script().then([&field](DialogWindow& d) {
            ASSERT_NE(d.focus(), nullptr);
            EXPECT_EQ(d.focus()->id(), field.id);
        });
        script().type(field.id, largest).click(kOK);

        EXPECT_EQ(run(), kOK);
        EXPECT_EQ(boxTexts(), (Boxes{prompt}));
        EXPECT_EQ(field.member(dialog()), largest);
    }
}

// A 16-bit field names its own range for every text it refuses, letters and
// values past 32 bits included, not the range of its 32-bit member.
TEST_F(FieldWidthTest, Every16BitFieldNamesItsOwnRangeForEveryRefusal)
{
    // The texts cover no number at all, a wrong sign, trailing letters, one past 16 bits, the
    // largest 32-bit value and one past 32 bits. A check made only against the 32-bit member would
    // let 65536 and 4294967295 through.
    const char* const refusedTexts[] = {"abc", "", "-1", "12a", "65536", "4294967295", "4294967296"};
    for (const FormField& field : kFormFields) {
        if (field.kind != FieldKind::Unsigned16)
            continue;
        for (const char* text : refusedTexts) {
            SCOPED_TRACE(std::string(field.name) + " '" + text + "'");
            newDialog();
            clearBoxes();
            script().type(field.id, text).click(kOK);
            // A valid value closes the dialog after the refusal, so kOK and a single prompt are
            // expected for each text.
            script().type(field.id, "1").click(kOK);

            EXPECT_EQ(run(), kOK);
            EXPECT_EQ(boxTexts(), (Boxes{kUnsigned16Prompt}));
        }
    }
}

struct OrderCase {
    const char* name;
    int id;
    const char* text;
    const char* prompt;
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExchangeOrderTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<OrderCase> {};

// The members before the refused one (in declaration order) are copied, the
// ones after it keep their values, and only one prompt is shown.
TEST_P(ExchangeOrderTest, RefusalStopsTheExchangeAtThatField)
{
    const OrderCase& c = GetParam();
    // The array size stands for "not found"; the ASSERT after the loop stops the test if the case
    // names an id that no form field has.
    std::size_t refusedAt = kFormFields.size();
    for (std::size_t i = 0; i < kFormFields.size(); ++i) {
        if (kFormFields[i].id == c.id)
            refusedAt = i;
        else
            queueSet(kFormFields[i].id, distinctValue(i, kFormFields[i]));
    }
    ASSERT_LT(refusedAt, kFormFields.size());
    script().type(c.id, c.text).click(kOK);

    EXPECT_EQ(run(), -1);

    EXPECT_EQ(boxTexts(), (Boxes{c.prompt}));
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), c.id);
    for (std::size_t i = 0; i < kFormFields.size(); ++i) {
        const FormField& field = kFormFields[i];
        SCOPED_TRACE(field.name);
        // The refused member itself is not checked: a value that parsed but
        // failed its range check (the 16-bit fields) has been stored already.
        if (i < refusedAt) {
            EXPECT_EQ(field.member(dialog()), distinctValue(i, field));
        } else if (i > refusedAt) {
            // These members still hold their initial values, an empty string or zero, although the
            // form already shows other values for them. That proves the exchange stopped rather
            // than skipping the bad field.
            EXPECT_EQ(field.member(dialog()), field.kind == FieldKind::Text ? "" : "0");
        }
    }
}

// One refused text for each numeric width: 70000 is above 65535, 300 is above 255, -5 is negative
// in an unsigned field and "12a" is not a number.
INSTANTIATE_TEST_SUITE_P(RefusedFields, ExchangeOrderTest,
    ::testing::Values(OrderCase{"AudioPid", IDC_AUDIOPID, "70000", kUnsigned16Prompt},
        OrderCase{"Modulation", IDC_MODULATION, "300", kUnsigned8Prompt},
        OrderCase{"Symbolrate", IDC_SYMBOLRATE, "-5", kUnsigned32Prompt},
        OrderCase{"Channel", IDC_CHANNEL, "12a", kSignedPrompt}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return row.param.name; });

}  // namespace
