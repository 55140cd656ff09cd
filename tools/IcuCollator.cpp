#include "tools/IcuCollator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace {

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" -> "" (ICU's root).
std::string icuLocaleName(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return {};
    return std::string(name);
}

UCollator* openCollator(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name.c_str(), &status);  // "" is the root
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

// Whether the collator compares by the three levels of weights alone, in
// forward order, so that keys built from the elements order as it does.
bool comparesByWeightsAlone(const UCollator* collator)
{
    UErrorCode status = U_ZERO_ERROR;
    // clang-format off
    const std::array<std::pair<UColAttribute, UColAttributeValue>, 6> plain = {{
        {UCOL_STRENGTH,             UCOL_TERTIARY},
        {UCOL_FRENCH_COLLATION,     UCOL_OFF},
        {UCOL_ALTERNATE_HANDLING,   UCOL_NON_IGNORABLE},
        {UCOL_CASE_FIRST,           UCOL_OFF},
        {UCOL_CASE_LEVEL,           UCOL_OFF},
        {UCOL_NUMERIC_COLLATION,    UCOL_OFF},
    }};
    // clang-format on
    for (const auto& [attribute, value] : plain) {
        if (ucol_getAttribute(collator, attribute, &status) != value || U_FAILURE(status))
            return false;
    }
    std::array<int32_t, 8> codes{};
    const int32_t reordered = ucol_getReorderCodes(collator, codes.data(), static_cast<int32_t>(codes.size()), &status);
    return U_SUCCESS(status) && reordered == 0;
}

// The character at text[i], i moved past it; -1 for a byte that does not
// start a well-formed UTF-8 sequence.
std::int32_t nextCodePoint(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead > 0xF4 || length == 0 || text.size() - i < length) {
        ++i;
        return -1;
    }
    std::int32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        c = (c << 6) | (next & 0x3F);
    }
    const std::int32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return c;
}

}  // namespace

void IcuCollator::CloseCollator::operator()(UCollator* collator) const noexcept
{
    ucol_close(collator);
}

void IcuCollator::CloseElements::operator()(UCollationElements* elements) const noexcept
{
    ucol_closeElements(elements);
}

IcuCollator::IcuCollator(std::string_view localeName) : m_collator(openCollator(icuLocaleName(localeName)))
{
    if (!m_collator)
        m_collator.reset(openCollator({}));
    if (m_collator)
        prepareElementKeys();
}

IcuCollator::~IcuCollator() = default;

void IcuCollator::CloseSet::operator()(USet* set) const noexcept
{
    uset_close(set);
}

void IcuCollator::prepareElementKeys()
{
    if (!comparesByWeightsAlone(m_collator.get()))
        return;
    UErrorCode status = U_ZERO_ERROR;
    m_elements.reset(ucol_openElements(m_collator.get(), nullptr, 0, &status));
    if (U_FAILURE(status) || !m_elements) {
        m_elements.reset();
        return;
    }
    // Each printable ASCII character's elements on its own.
    m_asciiSimple.fill(false);
    for (std::size_t c = 0x20; c < 0x7F; ++c) {
        m_text.assign(1, static_cast<char16_t>(c));
        std::vector<Element> own;
        m_asciiSimple[c] = collectElements(own) && toPieces(own, m_asciiPieces[c]);
    }
    // A character in a string that the locale's rules name (a contraction
    // such as "ch" in Czech, or a prefix) takes the iterator, which sees it
    // in its context. The root order has no contraction of ASCII characters
    // alone, so in a name of ASCII characters only the locale's own ones
    // could apply.
    if (USet* tailored = ucol_getTailoredSet(m_collator.get(), &status); U_SUCCESS(status)) {
        std::array<UChar, 32> text{};
        for (int32_t i = 0, items = uset_getItemCount(tailored); i < items; ++i) {
            UErrorCode itemStatus = U_ZERO_ERROR;
            UChar32 first = 0;
            UChar32 last = 0;
            const int32_t length
                = uset_getItem(tailored, i, &first, &last, text.data(), static_cast<int32_t>(text.size()), &itemStatus);
            for (int32_t k = 0; k < length && length > 1 && U_SUCCESS(itemStatus); ++k) {
                if (text[static_cast<std::size_t>(k)] < 128)
                    m_asciiSimple[text[static_cast<std::size_t>(k)]] = false;
            }
            if (itemStatus == U_BUFFER_OVERFLOW_ERROR)
                m_asciiSimple.fill(false);  // a string too long to look at: no shortcut
        }
        uset_close(tailored);
    }
}

void IcuCollator::prepareOtherCharacters() const
{
    // With normalisation on, ICU reorders combining marks across
    // characters: then only ASCII is simple.
    UErrorCode status = U_ZERO_ERROR;
    if (ucol_getAttribute(m_collator.get(), UCOL_NORMALIZATION_MODE, &status) != UCOL_OFF || U_FAILURE(status))
        return;
    std::unique_ptr<USet, CloseSet> contractions(uset_openEmpty());
    ucol_getContractionsAndExpansions(m_collator.get(), contractions.get(), nullptr, true, &status);
    if (U_FAILURE(status))
        return;
    m_inContext.reset(uset_openEmpty());
    std::vector<UChar> text(64);
    for (int32_t i = 0, items = uset_getItemCount(contractions.get()); i < items; ++i) {
        UChar32 first = 0;
        UChar32 last = 0;
        UErrorCode itemStatus = U_ZERO_ERROR;
        int32_t length = uset_getItem(
            contractions.get(), i, &first, &last, text.data(), static_cast<int32_t>(text.size()), &itemStatus);
        if (itemStatus == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(static_cast<std::size_t>(length));
            itemStatus = U_ZERO_ERROR;
            length = uset_getItem(
                contractions.get(), i, &first, &last, text.data(), static_cast<int32_t>(text.size()), &itemStatus);
        }
        if (U_FAILURE(itemStatus)) {
            m_inContext.reset();  // a set that cannot be read: no shortcut
            return;
        }
        if (length == 0) {
            uset_addRange(m_inContext.get(), first, last);
            continue;
        }
        // A contraction whose first character alone is a starter (a letter
        // and its accents, as the root order has many) matters only where
        // combining marks follow, and those are never simple; any other
        // contraction or prefix makes all its characters depend on context.
        std::vector<UChar32> characters;
        for (int32_t k = 0; k < length;) {
            UChar32 c = 0;
            U16_NEXT(text.data(), k, length, c);
            characters.push_back(c);
        }
        if (std::any_of(characters.begin() + (characters.empty() ? 0 : 1), characters.end(),
                [](UChar32 c) { return u_getCombiningClass(c) == 0; })) {
            for (UChar32 c : characters)
                uset_add(m_inContext.get(), c);
        }
    }
}

bool IcuCollator::toPieces(const std::vector<Element>& elements, Pieces& pieces)
{
    for (std::size_t level = 0; level < 3; ++level) {
        std::string piece;
        appendLevel(elements, level, piece);
        if (piece.size() > pieces[level].bytes.size())
            return false;  // many elements: through the iterator
        pieces[level].bytes.fill('\0');
        std::ranges::copy(piece, pieces[level].bytes.begin());
        pieces[level].size = static_cast<std::uint8_t>(piece.size());
    }
    return true;
}

bool IcuCollator::makePieces(std::int32_t c, Pieces& pieces) const
{
    // Hangul syllables are taken apart into their jamo, which some
    // languages contract.
    const bool hangul = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xAC00 && c <= 0xD7FF);
    if (!m_inContext || hangul || uset_contains(m_inContext.get(), c)
        || u_getIntPropertyValue(c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) != 0)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    std::array<UChar, 32> decomposition{};
    const int32_t length
        = U_SUCCESS(status) ? unorm2_getDecomposition(nfd, c, decomposition.data(), decomposition.size(), &status) : 0;
    if (U_FAILURE(status))
        return false;
    // Where ICU takes the character apart, its starters meet the text
    // around it.
    for (int32_t k = 0; k < length;) {
        UChar32 part = 0;
        U16_NEXT(decomposition.data(), k, length, part);
        if (u_getCombiningClass(part) == 0 && uset_contains(m_inContext.get(), part))
            return false;
    }
    m_text.clear();
    if (c <= 0xFFFF) {
        m_text.push_back(static_cast<char16_t>(c));
    } else {
        m_text.push_back(static_cast<char16_t>(U16_LEAD(c)));
        m_text.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
    std::vector<Element> own;
    return collectElements(own) && toPieces(own, pieces);
}

const IcuCollator::Pieces* IcuCollator::piecesOf(std::int32_t c) const
{
    if (c < 128)
        return c >= 0 && m_asciiSimple[static_cast<std::size_t>(c)] ? &m_asciiPieces[static_cast<std::size_t>(c)]
                                                                    : nullptr;
    if (!m_otherPrepared) {
        m_otherPrepared = true;
        prepareOtherCharacters();
    }
    auto found = m_otherPieces.find(c);
    if (found == m_otherPieces.end()) {
        Pieces pieces;
        found = m_otherPieces.emplace(c, makePieces(c, pieces) ? std::optional(pieces) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::size_t IcuCollator::appendSortKey(std::string_view name, std::string& keys, CollationKeyLevels levels) const
{
    if (!m_collator) {
        keys += name;
        return name.size();
    }
    if (!m_elements)
        return appendIcuKey(name, keys);
    // One pass: whether every character is simple, and the key's length.
    const std::size_t last = levels == CollationKeyLevels::Primary ? 1 : 3;
    std::size_t length = last - 1;
    bool simple = true;
    m_namePieces.clear();
    for (std::size_t i = 0; i < name.size() && simple;) {
        const std::int32_t c = nextCodePoint(name, i);
        const Pieces* pieces = c >= 0 && c < 128
            ? (m_asciiSimple[static_cast<std::size_t>(c)] ? &m_asciiPieces[static_cast<std::size_t>(c)] : nullptr)
            : piecesOf(c);
        simple = pieces != nullptr;
        for (std::size_t level = 0; simple && level < last; ++level)
            length += (*pieces)[level].size;
        m_namePieces.push_back(pieces);
    }
    if (!simple) {
        m_scratch.clear();
        toUtf16(name);
        if (!collectElements(m_scratch))
            return appendIcuKey(name, keys);  // cannot happen with a working ICU; a key all the same
        return appendElementKey(m_scratch, keys, levels);
    }
    // The characters' pieces of each level, one after the other, each
    // copied as 8 bytes and the next one written over the excess.
    const std::size_t start = keys.size();
    keys.resize(start + length + sizeof(Piece::bytes));
    char* out = keys.data() + start;
    for (std::size_t level = 0; level < last; ++level) {
        if (level > 0)
            *out++ = '\0';
        for (const Pieces* pieces : m_namePieces) {
            const Piece& piece = (*pieces)[level];
            std::memcpy(out, piece.bytes.data(), sizeof piece.bytes);
            out += piece.size;
        }
    }
    keys.resize(start + length);
    return length;
}

void IcuCollator::toUtf16(std::string_view name) const
{
    m_text.resize(name.size() + 1);  // UTF-16 never needs more units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(m_text.data(), static_cast<int32_t>(m_text.size()), &length, name.data(),
        static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
    m_text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

bool IcuCollator::collectElements(std::vector<Element>& elements) const
{
    UErrorCode status = U_ZERO_ERROR;
    ucol_setText(m_elements.get(), m_text.data(), static_cast<int32_t>(m_text.size()), &status);
    // The iterator hands out each element as one or two 32-bit halves: the
    // first with the primary's upper 16 bits, the secondary's and the
    // tertiary's upper bytes; a continuation (low bits 0xC0) with the lower
    // ones.
    std::uint32_t first = 0;
    bool pending = false;
    auto finish = [&](std::uint32_t second) {
        const std::uint32_t primary = (first & 0xFFFF0000u) | (second >> 16);
        const auto secondary = static_cast<std::uint16_t>((first & 0xFF00u) | ((second >> 8) & 0xFFu));
        const auto tertiary = static_cast<std::uint16_t>(((first & 0x3Fu) << 8) | (second & 0x3Fu));
        if (primary != 0 || secondary != 0 || tertiary != 0)
            elements.push_back({primary, secondary, tertiary});
    };
    for (;;) {
        const int32_t order = ucol_next(m_elements.get(), &status);
        if (U_FAILURE(status))
            return false;
        if (order == UCOL_NULLORDER)
            break;
        const auto half = static_cast<std::uint32_t>(order);
        if (pending && (half & 0xC0u) == 0xC0u) {
            finish(half);
            pending = false;
            continue;
        }
        if (pending)
            finish(0);
        first = half;
        pending = true;
    }
    if (pending)
        finish(0);
    return true;
}

void IcuCollator::appendLevel(const std::vector<Element>& elements, std::size_t level, std::string& keys)
{
    // A primary is its upper two bytes, then 1 when its lower two are 0,
    // else 2 and those: fixed places, ordered as the 32-bit weights are,
    // never starting with a 0 byte. Secondary and tertiary weights are two
    // bytes, the first never 0 either.
    auto put = [&keys](std::uint32_t byte) { keys.push_back(static_cast<char>(static_cast<unsigned char>(byte))); };
    for (const Element& e : elements) {
        if (level == 0 && e.primary != 0) {
            put(e.primary >> 24);
            put(e.primary >> 16);
            if ((e.primary & 0xFFFFu) == 0) {
                put(1);
            } else {
                put(2);
                put(e.primary >> 8);
                put(e.primary);
            }
        }
        const std::uint32_t weight = level == 1 ? e.secondary : level == 2 ? e.tertiary : 0;
        if (weight != 0) {
            put(weight >> 8);
            put(weight);
        }
    }
}

std::size_t IcuCollator::appendElementKey(
    const std::vector<Element>& elements, std::string& keys, CollationKeyLevels levels)
{
    // Level by level, each level ended by a 0 byte, which is below the first
    // byte of every weight: so a name whose weights are a prefix of
    // another's sorts first.
    const std::size_t start = keys.size();
    const std::size_t last = levels == CollationKeyLevels::Primary ? 1 : 3;
    for (std::size_t level = 0; level < last; ++level) {
        if (level > 0)
            keys.push_back('\0');
        appendLevel(elements, level, keys);
    }
    return keys.size() - start;
}

std::size_t IcuCollator::appendIcuKey(std::string_view name, std::string& keys) const
{
    toUtf16(name);
    const std::size_t start = keys.size();
    std::size_t room = 32 + 4 * m_text.size();
    keys.resize(start + room);
    auto* out = reinterpret_cast<uint8_t*>(keys.data() + start);
    const auto text = static_cast<int32_t>(m_text.size());
    auto length = static_cast<std::size_t>(
        std::max<int32_t>(ucol_getSortKey(m_collator.get(), m_text.data(), text, out, static_cast<int32_t>(room)), 0));
    if (length > room) {
        keys.resize(start + length);
        out = reinterpret_cast<uint8_t*>(keys.data() + start);
        ucol_getSortKey(m_collator.get(), m_text.data(), text, out, static_cast<int32_t>(length));
    }
    keys.resize(start + length);
    return length;
}

// The module's entry point (CollationEngine.h), the one symbol it exports.
extern "C" __attribute__((visibility("default"))) CollationEngine* quorvelOpenCollationEngine(const char* localeName)
{
    return new IcuCollator(localeName != nullptr ? localeName : "");
}
