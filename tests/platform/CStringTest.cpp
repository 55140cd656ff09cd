// CString: one handle into the string table, shared by copies, copied on the
// first write, with handle 0 as the shared empty string.

#include "platform/base/CString.h"
#include "platform/base/StringTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks CString from outside, by its text, its handle and the counts the shared string table
// keeps. Most leak checks here read the number of live strings first, let a block create and
// destroy its own, and read the number again, so a reference lost or released twice shows up as a
// difference. The baseline is measured, not taken as zero, because the table is one instance that
// other strings may be using. Reference counts are read by handle, which tells a shared text from
// a separate one with equal bytes.
std::size_t liveStrings()
{
    return StringTable::instance().liveCount();
}

// Takes the string by reference, since a by-value parameter would be one more sharer and raise the
// count it reports.
std::uint32_t refs(const CString& s)
{
    return StringTable::instance().refCount(s.handle());
}

TEST(CString, ACopySharesTheHandleAndCountsAReference)
{
    const CString original("shared text");
    ASSERT_NE(original.handle(), 0u);
    EXPECT_EQ(refs(original), 1u);
    {
        const CString copy(original);  // NOLINT(performance-unnecessary-copy-initialization)
        // Starts on handle 0, so the assignment has to switch handles and add a reference. With
        // the original and the copy that makes three.
        CString assigned;
        assigned = original;
        EXPECT_EQ(copy.handle(), original.handle());
        EXPECT_EQ(assigned.handle(), original.handle());
        EXPECT_EQ(refs(original), 3u);
    }
    // The block's end destroyed both sharers, 3 - 2 = 1, and the text must outlive them.
    EXPECT_EQ(refs(original), 1u);
    EXPECT_EQ(original, "shared text");
}

// One kind of write as a callable, so that a single loop can run operators and methods alike. The
// expected text is what "before" turns into.
struct WriteRow {
    const char* name;
    std::function<void(CString&)> write;
    const char* expected;
};

TEST(CString, WritingToOneOfTwoSharersLeavesTheOtherIntact)
{
    // Several rows pass the string's own text as the source. The write then has to read that
    // source before letting go of the old text: Format with "<%s>" must still find "before" and
    // give "<before>".
    const WriteRow rows[] = {
        {"+=", [](CString& s) { s += " more"; }, "before more"},
        {"Format", [](CString& s) { s.Format("%u", 42u); }, "42"},
        {"Format with its own text", [](CString& s) { s.Format("<%s>", s.GetString()); }, "<before>"},
        {"= const char*", [](CString& s) { s = "other"; }, "other"},
        {"= string_view", [](CString& s) { s = std::string_view("view"); }, "view"},
        {"= another CString", [](CString& s) { s = CString("third"); }, "third"},
        {"= its own text", [](CString& s) { s = s.GetString(); }, "before"},
        {"+= its own text", [](CString& s) { s += s.view(); }, "beforebefore"},
        {"Empty", [](CString& s) { s.Empty(); }, ""},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t live = liveStrings();
        {
            CString kept("before");
            // Both strings now hold one slot with a count of 2, so the write that follows has to
            // separate them.
            CString written(kept);
            row.write(written);
            EXPECT_EQ(written, row.expected);
            EXPECT_EQ(kept, "before");
            // A count of 1 shows that the written string gave up its share. This holds even for
            // the row that assigns its own text, where both strings read "before" afterwards but
            // no longer share.
            EXPECT_EQ(refs(kept), 1u);
            // Empty moves the string to handle 0, which is shared by all empty strings, so a count
            // of 1 is expected only of other handles.
            if (written.handle() != 0) {
                EXPECT_EQ(refs(written), 1u);
            }
        }
        EXPECT_EQ(liveStrings(), live);
    }
}

TEST(CString, WritingToAnUnsharedStringKeepsItsTextRight)
{
    // With no other sharer the write may happen in place, so here the source and the destination
    // can be the same bytes.
    CString s("ab");
    s += s.view();
    EXPECT_EQ(s, "abab");
    s = s.GetString();
    EXPECT_EQ(s, "abab");
    // The source starts one byte into the text being replaced: bytes 1 and 2 of "abab" are "ba".
    s = std::string_view(s.view()).substr(1, 2);
    EXPECT_EQ(s, "ba");
    // Both arguments point into the string being written, so the whole result must be formed
    // before the old "ba" is overwritten.
    s.Format("%s%s", s.GetString(), s.GetString());
    EXPECT_EQ(s, "baba");
}

TEST(CString, AssigningToTheOnlyReferenceReusesItsSlotAndBuffer)
{
    const std::size_t live = liveStrings();
    {
        CString s("a name well over fifteen bytes, so it lives on the heap");
        const std::uint32_t handle = s.handle();
        // Kept only to compare addresses later; an equal address means that the buffer was reused.
        const char* buffer = s.GetString();
        s = "a shorter name, still past fifteen";
        EXPECT_EQ(s, "a shorter name, still past fifteen");
        EXPECT_EQ(s.handle(), handle);
        EXPECT_EQ(s.GetString(), buffer);             // large enough: no new allocation
        s = std::string_view(s.view()).substr(2, 7);  // its own text
        EXPECT_EQ(s, "shorter");
        EXPECT_EQ(s.handle(), handle);
        s = std::string(300, 'x');  // larger than the buffer: it grows, same slot
        EXPECT_EQ(s.view(), std::string(300, 'x'));
        EXPECT_EQ(s.handle(), handle);
        EXPECT_EQ(refs(s), 1u);
        // All assignments so far stayed in the one slot, so the block has added a single live
        // string.
        EXPECT_EQ(liveStrings(), live + 1);

        // Shared: the write goes to a new slot and the sharer keeps its text.
        const CString sharer(s);
        // The count is 2 here, so the slot can no longer be reused as it was above.
        s = "changed";
        EXPECT_NE(s.handle(), sharer.handle());
        EXPECT_EQ(sharer.view(), std::string(300, 'x'));
        EXPECT_EQ(refs(sharer), 1u);
        EXPECT_EQ(refs(s), 1u);
    }
    EXPECT_EQ(liveStrings(), live);
}

TEST(CString, SelfAssignmentKeepsTextAndCount)
{
    const std::size_t live = liveStrings();
    {
        CString s("self");
        CString& alias = s;
        // Both sides are the same object. Releasing the old handle before taking the new one would
        // drop the only reference and lose the text.
        s = alias;
        EXPECT_EQ(s, "self");
        EXPECT_EQ(refs(s), 1u);
        // A move that resets its source without noticing that it is also the target would leave
        // this string empty.
        s = std::move(alias);
        EXPECT_EQ(s, "self");
        EXPECT_EQ(refs(s), 1u);
    }
    EXPECT_EQ(liveStrings(), live);
}

TEST(CString, TheEmptyStringIsHandleZeroAndNeverFreed)
{
    const std::size_t live = liveStrings();
    CString fromNothing;
    CString fromEmptyText("");
    // The cast picks the const char* constructor; a null pointer counts as empty text.
    CString fromNull(static_cast<const char*>(nullptr));
    CString formatted;
    formatted.Format("%s", "");
    CString emptied("x");
    // Gives back the slot that "x" had taken, so it does not appear in the final count.
    emptied.Empty();
    CString movedFrom("moved");
    // The slot passes to the target without a copy, and the source falls back to handle 0.
    CString target(std::move(movedFrom));
    CString appendedNothing;
    appendedNothing += "";
    // Reading the moved-from string is the point: it is left the shared empty string.
    // NOLINTBEGIN(bugprone-use-after-move)
    for (const CString* s :
        {&fromNothing, &fromEmptyText, &fromNull, &formatted, &emptied, &movedFrom, &appendedNothing}) {
        EXPECT_EQ(s->handle(), 0u);
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_STREQ(s->GetString(), "");
        EXPECT_EQ(s->GetLength(), 0);
    }
    // NOLINTEND(bugprone-use-after-move)
    {
        // Many copies and releases of the empty string leave it standing.
        CString a;
        CString b(a);
        CString c;
        c = b;
        c = std::move(a);
    }
    EXPECT_STREQ(CString().GetString(), "");
    EXPECT_EQ(liveStrings(), live + 1);  // "moved", now in target
}

TEST(CString, ABlockOfCopiesMovesAndAssignmentsLeaksNothing)
{
    const std::size_t live = liveStrings();
    {
        CString a("alpha");
        CString b = a;
        CString c(std::move(b));
        CString d;
        d = c;
        // d still shares "alpha" with c, so the append has to separate them and leave c alone.
        d += "!";
        CString e;
        e = std::move(d);
        a = e.GetString();
        b = "beta";
        c.Format("%s-%s", a.GetString(), b.GetString());
        CString f[4] = {a, b, c, e};
        f[0] = f[3];
        f[1] = std::move(f[2]);
        // The move just emptied f[2], so the append yields exactly the text of f[1],
        // "alpha!-beta".
        f[2] += f[1].view();
        EXPECT_EQ(c, "alpha!-beta");
        EXPECT_EQ(f[2], "alpha!-beta");
        // Shows that the counter does move, without which the equal counts at the end would prove
        // little.
        EXPECT_GT(liveStrings(), live);
    }
    EXPECT_EQ(liveStrings(), live);
}

// A text of `size` bytes that differs from its neighbours'.
std::string textOf(std::size_t size, std::size_t seed)
{
    // The seed picks the letter and the final digit: size 3 with seed 27 gives "bb7".
    std::string text(size, static_cast<char>('a' + seed % 26));
    // back() on an empty string is undefined, so size 0 skips the digit.
    if (size > 0)
        text.back() = static_cast<char>('0' + seed % 10);
    return text;
}

TEST(CString, TextsOnEitherSideOfTheSlotsOwnRoomSurviveReuseOfFreedSlots)
{
    // The table keeps texts up to StringTable::kInlineText bytes in the slot
    // and longer ones apart; freed slots are reused, whatever they held.
    constexpr std::size_t kInline = StringTable::kInlineText;
    const std::size_t sizes[] = {1, 15, 16, kInline - 1, kInline, kInline + 1, 200, 5000};
    const std::size_t live = liveStrings();
    {
        std::vector<CString> strings;
        for (std::size_t i = 0; i < 3000; ++i)  // several chunks of slots
            strings.emplace_back(textOf(sizes[i % std::size(sizes)], i));
        // Frees every second slot, 1500 of 3000, leaving gaps between live neighbours.
        for (std::size_t i = 0; i < strings.size(); i += 2)
            strings[i].Empty();
        EXPECT_EQ(liveStrings(), live + strings.size() / 2);
        // The shift by three gives each refilled position another size than before: index 0 goes
        // from 1 byte to kInline - 1. A slot that held a short text can thus receive a long one,
        // and the reverse.
        for (std::size_t i = 0; i < strings.size(); i += 2)
            strings[i] = textOf(sizes[(i + 3) % std::size(sizes)], i + 7);
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::string expected = i % 2 == 0 ? textOf(sizes[(i + 3) % std::size(sizes)], i + 7)
                                                    : textOf(sizes[i % std::size(sizes)], i);
            ASSERT_EQ(strings[i].view(), expected) << i;
            ASSERT_EQ(strings[i].GetString()[expected.size()], '\0') << i;
        }
        EXPECT_EQ(liveStrings(), live + strings.size());
    }
    EXPECT_EQ(liveStrings(), live);
}

TEST(CString, GrowingPastTheSlotsOwnRoomKeepsItsOwnTextWhenThatIsTheSource)
{
    // Just over half the room, so two halves overflow it whether the limit is even or odd: 10
    // gives 6 + 6 = 12, and 11 gives 12 as well.
    const std::string half(StringTable::kInlineText / 2 + 1, 'h');
    CString appended(half);
    const std::uint32_t handle = appended.handle();
    appended += appended.view();  // now too long for the slot, from its own text
    EXPECT_EQ(appended.view(), half + half);
    EXPECT_EQ(appended.handle(), handle);
    appended += std::string_view(appended.view()).substr(0, 3);  // and from its own buffer
    EXPECT_EQ(appended.view(), half + half + "hhh");

    CString assigned("short");
    assigned = std::string(StringTable::kInlineText + 1, 'l');
    EXPECT_EQ(assigned.view(), std::string(StringTable::kInlineText + 1, 'l'));
    // The four bytes lie in the long text that is being replaced, so they must be read before it
    // goes.
    assigned = std::string_view(assigned.view()).substr(1, 4);  // back to short, from itself
    EXPECT_EQ(assigned, "llll");
}

TEST(CString, FormatWritesLongResultsWhole)
{
    const std::string filler(1500, 'x');
    CString s("short");
    s.Format("%u|%s|%u", 4294967295u, filler.c_str(), 0u);
    const std::string expected = "4294967295|" + filler + "|0";
    // 10 digits, two bars, 1500 filler bytes and one zero make 1513 bytes, so a result cut at a
    // smaller fixed size would show here.
    EXPECT_EQ(s.GetLength(), static_cast<int>(expected.size()));
    EXPECT_EQ(s.view(), expected);
    EXPECT_EQ(s.GetString()[expected.size()], '\0');
}

TEST(CString, KeepsUtf8ByteForByte)
{
    // German, the euro sign, an emoji, and bytes that are not UTF-8 at all.
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF\xFE";
    CString s(text);
    EXPECT_EQ(s.view(), text);
    EXPECT_EQ(s.GetLength(), static_cast<int>(text.size()));  // bytes, not characters
    EXPECT_EQ(std::string(s.GetString()), text);
    CString copy = s;
    copy += "\xC3\xA9";
    EXPECT_EQ(copy.view(), text + "\xC3\xA9");
    EXPECT_EQ(s.view(), text);
}

}  // namespace
