#pragma once
// The user's order for names: ICU's collation for the locale of LC_ALL,
// else LC_COLLATE, else LANG ("de_DE.UTF-8" is taken as de_DE), so that
// "Ärzte TV" sorts beside "Arte" and not after "Zoo", and case and accents
// come second. Unset, "C" and "POSIX" mean ICU's root order, which is
// language-neutral rather than byte order. Names are read as UTF-8; bytes
// that are not UTF-8 count as U+FFFD. How the keys are made: IcuCollator.h.
//
// ICU lives in the collation module, kModule, which the first collator
// loads (dlopen) and which then stays for the life of the process. It lies
// beside the string library libqvbase.so, in the build tree as installed,
// and is loaded from there by its path.

#include "tools/CollationEngine.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class NameCollator {
public:
    static constexpr const char* kModule = "libqvcollate.so";

    // Thrown by the constructors when the module cannot be loaded; what()
    // names the module and the reason.
    class ModuleMissing : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Loads kModule unless loaded already: false, and why (naming the
    // module), when it cannot be loaded or lacks its entry point. Nothing
    // is cached after a failure, so each call tries again.
    static bool loadModule(std::string& reason);
    // Whether another file (a path, or a name the loader looks up) would
    // load as the module (it is unloaded again), and why not: for the tests.
    static bool probeModule(const char* file, std::string& reason);

    // The collator for the environment's locale; ICU's root order when that
    // locale is unknown to ICU or ICU cannot open it. Throws ModuleMissing.
    static NameCollator forUserLocale();
    // For a locale name in either form: "sv_SE.UTF-8", "sv-SE", "" (root).
    // Throws ModuleMissing.
    explicit NameCollator(std::string_view localeName);

    using KeyLevels = CollationKeyLevels;
    // A key whose byte order (std::string's <) is the collation order of
    // names. Throws std::bad_alloc.
    std::string sortKey(std::string_view name, KeyLevels levels = KeyLevels::All) const;
    // Appends the key of name to keys (one buffer for many keys spares an
    // allocation a name) and returns its length. Throws std::bad_alloc.
    std::size_t appendSortKey(std::string_view name, std::string& keys, KeyLevels levels = KeyLevels::All) const
    {
        return m_engine->appendSortKey(name, keys, levels);
    }

private:
    std::unique_ptr<CollationEngine> m_engine;
};
