#pragma once
// The user's order for names: ICU's collation for the locale of LC_ALL,
// else LC_COLLATE, else LANG ("de_DE.UTF-8" is taken as de_DE), so that
// "Ärzte TV" sorts beside "Arte" and not after "Zoo", and case and accents
// come second. Unset, "C" and "POSIX" mean ICU's root order, which is
// language-neutral rather than byte order. Names are read as UTF-8; bytes
// that are not UTF-8 count as U+FFFD.

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

class NameCollator {
public:
    // The collator for the environment's locale; ICU's root order when that
    // locale is unknown to ICU or ICU cannot open it.
    static NameCollator forUserLocale();
    // For a locale name in either form: "sv_SE.UTF-8", "sv-SE", "" (root).
    explicit NameCollator(std::string_view localeName);
    NameCollator(NameCollator&&) noexcept;
    NameCollator& operator=(NameCollator&&) noexcept;
    ~NameCollator();

    // A key whose byte order (std::string's <) is the collation order of
    // names. Throws std::bad_alloc.
    std::string sortKey(std::string_view name) const;
    // Appends the key of name to keys (one buffer for many keys spares an
    // allocation a name) and returns its length. Throws std::bad_alloc.
    std::size_t appendSortKey(std::string_view name, std::string& keys) const;

private:
    std::unique_ptr<icu::Collator> m_collator;  // null: byte order, when ICU failed entirely
};
