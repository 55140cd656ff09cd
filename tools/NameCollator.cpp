#include "tools/NameCollator.h"

#include <algorithm>
#include <cstdlib>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// POSIX's order of precedence for the collation category.
std::string_view environmentLocale()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" -> "" (ICU's root).
std::string icuLocaleName(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return {};
    return std::string(name);
}

std::unique_ptr<icu::Collator> openCollator(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str()), status));
    if (U_FAILURE(status))
        collator.reset();
    return collator;
}

}  // namespace

NameCollator NameCollator::forUserLocale()
{
    return NameCollator(environmentLocale());
}

NameCollator::NameCollator(std::string_view localeName) : m_collator(openCollator(icuLocaleName(localeName)))
{
    if (!m_collator)
        m_collator = openCollator({});
}

NameCollator::NameCollator(NameCollator&&) noexcept = default;
NameCollator& NameCollator::operator=(NameCollator&&) noexcept = default;
NameCollator::~NameCollator() = default;

std::string NameCollator::sortKey(std::string_view name) const
{
    std::string key;
    appendSortKey(name, key);
    return key;
}

std::size_t NameCollator::appendSortKey(std::string_view name, std::string& keys) const
{
    if (!m_collator) {
        keys += name;
        return name.size();
    }
    const icu::UnicodeString text
        = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    const std::size_t start = keys.size();
    std::size_t room = 32 + 4 * static_cast<std::size_t>(text.length());
    keys.resize(start + room);
    auto* out = reinterpret_cast<uint8_t*>(keys.data() + start);
    auto length
        = static_cast<std::size_t>(std::max<int32_t>(m_collator->getSortKey(text, out, static_cast<int32_t>(room)), 0));
    if (length > room) {
        keys.resize(start + length);
        out = reinterpret_cast<uint8_t*>(keys.data() + start);
        m_collator->getSortKey(text, out, static_cast<int32_t>(length));
    }
    keys.resize(start + length);
    return length;
}
