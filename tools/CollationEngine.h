#pragma once
// What quorvel-store's collation module (libqvcollate.so, IcuCollator)
// offers NameCollator, which loads it on first use: the module alone links
// ICU, so that no other run of the tool pays for loading ICU's libraries and
// data at start. Both sides are built together, with the same compiler and
// standard library, so the seam is a C++ interface behind one C entry point.

#include <cstddef>
#include <string>
#include <string_view>

// Primary: a key of the base letters alone, whose order is the collation
// order when the names differ in more than case and accents (it is the start
// of the whole key, or the whole key itself, so names with equal primary keys
// are put in order by their whole keys).
enum class CollationKeyLevels { Primary, All };

class CollationEngine {
public:
    CollationEngine() = default;
    CollationEngine(const CollationEngine&) = delete;
    CollationEngine& operator=(const CollationEngine&) = delete;
    virtual ~CollationEngine() = default;

    // Appends the key of name to keys and returns its length: a byte string
    // whose order (std::string's <) is the collation order of the names.
    // Throws std::bad_alloc.
    virtual std::size_t appendSortKey(std::string_view name, std::string& keys, CollationKeyLevels levels) const = 0;
};

// The module's entry point, by this name: a new engine for a locale name in
// either form ("sv_SE.UTF-8", "sv-SE", "" for the root order); never null.
// Throws std::bad_alloc.
extern "C" {
using OpenCollationEngine = CollationEngine*(const char* localeName);
}
inline constexpr const char* kOpenCollationEngine = "quorvelOpenCollationEngine";
