// NameCollator's keys against ICU's own comparison: the keys it builds from
// collation elements (and its table of ASCII characters) must order every
// pair of names exactly as the collator compares them, in languages with
// contractions, accents after letters, case first or script reordering
// (where it falls back to ICU's keys) alike.

#include "tools/NameCollator.h"
#include "tools/ListSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <unicode/ucol.h>
#include <vector>

namespace {

int icuCompare(const char* locale, const std::string& a, const std::string& b)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale, &status);
    const UCollationResult result = ucol_strcollUTF8(
        collator, a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), &status);
    ucol_close(collator);
    EXPECT_TRUE(U_SUCCESS(status));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int keyCompare(const std::string& a, const std::string& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

class NameCollatorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NameCollatorTest, KeysOrderNamesAsTheCollatorCompares)
{
    // Pieces that contract ("ch", "dz", "l·"), expand ("ß", "æ"), carry
    // accents or case, combine, are not UTF-8 (\xff), or are other scripts:
    // names of ASCII and of other simple characters take the collator's
    // table, the others ICU's iterator, and both must agree with ICU.
    const std::vector<std::string> pieces = {"a", "A", "b", "z", "Z", "ä", "Ä", "o", "ö", "ß", "ss", "ch", "c", "h",
        "å", "aa", "æ", "ø", "é", "e", "E", "ñ", "n", " ", "-", ".", "1", "10", "9", "ł", "l", "·", "ı", "i", "İ", "ž",
        "č", "dz", "dzs", "\xcc\x88", "\xff", "Ω", "я", "中", "あ", "ー", "HD",
        // Letters that contract with a following mark (и + breve), Greek
        // accents, Hangul, Thai's vowel before its consonant, a character
        // beyond 16 bits, and UTF-8 cut short.
        "и", "й", "\xcc\x86", "α", "ά", "한", "국", "เ", "ก", "𝄞", "ǅ", "\xe4\xb8"};
    std::mt19937 random(13);
    std::vector<std::string> names = {"", "arte", "Ärzte TV", "Bayern", "zoo", "Zapp", "ZDF", "zdf"};
    while (names.size() < 400) {
        std::string name;
        for (std::size_t k = random() % 6; k > 0; --k)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    const NameCollator collator(GetParam());
    std::vector<std::string> keys;
    std::vector<std::string> primary;
    for (const std::string& name : names) {
        keys.push_back(collator.sortKey(name));
        primary.push_back(collator.sortKey(name, NameCollator::KeyLevels::Primary));
    }
    int wrong = 0;
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); b += 7) {
            const int expected = icuCompare(GetParam(), names[a], names[b]);
            if (keyCompare(keys[a], keys[b]) != expected && ++wrong <= 3)
                ADD_FAILURE() << "'" << names[a] << "' vs '" << names[b] << "': ICU says " << expected;
            // Primary keys never contradict the whole order.
            const int first = keyCompare(primary[a], primary[b]);
            if (first != 0 && first != expected && ++wrong <= 3)
                ADD_FAILURE() << "primary keys of '" << names[a] << "' vs '" << names[b] << "'";
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Root and languages whose settings allow the element keys (de, sv, cs, hu,
// es, ca, pl, tr, vi), and ones that fall back to ICU's keys: Danish (upper
// case first), Canadian French (accents backwards), Russian and Greek
// (their script first), Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, NameCollatorTest,
    ::testing::Values(
        "", "de_DE", "sv_SE", "cs_CZ", "hu", "es", "ca", "pl", "tr", "vi", "da_DK", "fr_CA", "ru", "el", "ja"));

// sortedOrder by name (primary keys first, whole keys for ties) against a
// plain stable sort by the whole keys, both ways: names with a long common
// start, ties in case and accents only, equal names, 0 bytes in keys.
TEST(NameOrderTest, SortedOrderByNameIsAStableSortByTheWholeKeys)
{
    const std::vector<std::string> pieces
        = {"Programme ", "programme ", "Pro", "1", "10", "100", " HD", " hd", "é", "e", "É", "Ä", "a", "", "ß", "ss"};
    std::mt19937 random(7);
    std::vector<PlanEntry> list(600);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string name;
        for (std::size_t k = random() % 4; k > 0; --k)
            name += pieces[random() % pieces.size()];
        list[i].nChannel = static_cast<int>(i) + 1;
        list[i].strName = name;
    }
    for (const char* locale : {"de_DE", "da_DK"}) {
        ::setenv("LC_ALL", locale, 1);
        const NameCollator collator = NameCollator::forUserLocale();
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            std::vector<std::size_t> expected(list.size());
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            std::ranges::stable_sort(expected, [&](std::size_t a, std::size_t b) {
                const std::string ka = collator.sortKey(list[a].strName.view());
                const std::string kb = collator.sortKey(list[b].strName.view());
                return direction == SortDirection::Ascending ? ka < kb : kb < ka;
            });
            EXPECT_EQ(sortedOrder(list, SortKey::Name, direction), expected) << locale;
        }
    }
    ::unsetenv("LC_ALL");
}

// The collation module: found beside the string library, as the program
// finds it; a missing file or one without the entry point is refused with a
// reason that names it.
TEST(CollationModuleTest, LoadsTheModuleAndNamesWhatIsWrongWithAnother)
{
    std::string reason;
    EXPECT_TRUE(NameCollator::loadModule(reason)) << reason;

    reason.clear();
    EXPECT_FALSE(NameCollator::probeModule("libqvcollate-absent.so", reason));
    EXPECT_NE(reason.find("the collation module cannot be loaded"), std::string::npos) << reason;
    EXPECT_NE(reason.find("libqvcollate-absent.so"), std::string::npos) << reason;

    reason.clear();
    EXPECT_FALSE(NameCollator::probeModule(QUORVEL_BASE_LIBRARY, reason));  // a library, but not the module
    EXPECT_NE(reason.find("lacks " + std::string(kOpenCollationEngine)), std::string::npos) << reason;
}

}  // namespace
