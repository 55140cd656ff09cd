#pragma once
// The collation module's engine (see CollationEngine.h and NameCollator.h):
// ICU's collation for a locale ("de_DE.UTF-8" is taken as de_DE), so that
// "Ärzte TV" sorts beside "Arte" and not after "Zoo", and case and accents
// come second. "", "C" and "POSIX" mean ICU's root order, which is
// language-neutral rather than byte order; so does a locale unknown to ICU.
// Names are read as UTF-8; bytes that are not UTF-8 count as U+FFFD.
//
// Sort keys: byte strings whose order (memcmp, std::string's <) is the
// collation order of the names, equal exactly when the collator finds the
// names equal. ICU's own sort keys cost some microseconds a name, which on
// 100,000 names is more than loading and saving the whole list. So where
// the collator's settings allow it (tertiary strength, no French accents,
// no case-first or case level, no numeric digits, no alternate shifting, no
// script reordering: the defaults of most languages), the keys are built
// from the collation elements themselves, primary weights first, then the
// secondary, then the tertiary ones, as the collator compares them: a name
// of simple characters (see piecesOf: ASCII outside the locale's
// contractions from a table made once, other characters from one made as
// they are met) piece by piece, any other name through ICU's collation
// element iterator. Otherwise the keys are ICU's own.

#include "tools/CollationEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct UCollator;
struct UCollationElements;
struct USet;

class IcuCollator final : public CollationEngine {
public:
    // For a locale name in either form: "sv_SE.UTF-8", "sv-SE", "" (root).
    explicit IcuCollator(std::string_view localeName);
    ~IcuCollator() override;

    std::size_t appendSortKey(std::string_view name, std::string& keys, CollationKeyLevels levels) const override;

private:
    // One collation element, its weights as the collator compares them
    // (tertiary without the case bits).
    struct Element {
        std::uint32_t primary;
        std::uint16_t secondary;
        std::uint16_t tertiary;
        friend bool operator==(const Element&, const Element&) = default;
    };
    struct CloseCollator {
        void operator()(UCollator* collator) const noexcept;
    };
    struct CloseElements {
        void operator()(UCollationElements* elements) const noexcept;
    };

    // Whether the element keys may stand in for ICU's, and the ASCII table.
    void prepareElementKeys();
    // m_inContext, unless the collator normalises: when the first name with
    // other characters than ASCII comes (the set takes a while to make).
    void prepareOtherCharacters() const;
    // The name as UTF-16 in m_text (bad UTF-8 as U+FFFD).
    void toUtf16(std::string_view name) const;
    // Appends the collation elements of m_text to elements; false when ICU fails.
    bool collectElements(std::vector<Element>& elements) const;
    std::size_t appendIcuKey(std::string_view name, std::string& keys) const;
    // Appends level 0 (primary), 1 or 2 (tertiary) of the elements' weights.
    static void appendLevel(const std::vector<Element>& elements, std::size_t level, std::string& keys);
    static std::size_t appendElementKey(
        const std::vector<Element>& elements, std::string& keys, CollationKeyLevels levels);

    std::unique_ptr<UCollator, CloseCollator> m_collator;           // null: byte order, when ICU failed entirely
    std::unique_ptr<UCollationElements, CloseElements> m_elements;  // null: ICU's own sort keys
    // A simple character's part of each level's key, each copied whole (8
    // bytes) and counted by its size.
    struct Piece {
        std::array<char, 8> bytes{};
        std::uint8_t size = 0;
    };
    using Pieces = std::array<Piece, 3>;
    struct CloseSet {
        void operator()(USet* set) const noexcept;
    };

    // A character is simple when its elements never depend on the text
    // around it: it is in no contraction or prefix of the collator (nor is
    // any character of its decomposition), no combining mark can sort into
    // it, and its elements fit a Piece a level. The pieces of c, null when
    // it is not simple; worked out once a character.
    const Pieces* piecesOf(std::int32_t c) const;
    // Whether c is simple, and its pieces.
    bool makePieces(std::int32_t c, Pieces& pieces) const;
    // The pieces of the elements, false when they do not fit.
    static bool toPieces(const std::vector<Element>& elements, Pieces& pieces);

    std::array<bool, 128> m_asciiSimple{};
    std::array<Pieces, 128> m_asciiPieces;
    // The characters of every contraction and prefix (the root's and the
    // locale's); null when other characters than ASCII are never simple.
    mutable std::unique_ptr<USet, CloseSet> m_inContext;
    mutable bool m_otherPrepared = false;
    mutable std::unordered_map<std::int32_t, std::optional<Pieces>> m_otherPieces;  // nullopt: not simple
    mutable std::vector<const Pieces*> m_namePieces;
    mutable std::u16string m_text;
    mutable std::vector<Element> m_scratch;
};
