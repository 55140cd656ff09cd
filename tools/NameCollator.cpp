#include "tools/NameCollator.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

namespace {

// The entry point of kModule once it is loaded.
OpenCollationEngine* g_open = nullptr;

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

// The folder of the string library as loaded, which the module lies beside;
// empty when no libqvbase.so (by its SONAME, libqvbase.so.1, or its link
// name) is loaded by a path.
std::string stringLibraryFolder()
{
    std::string folder;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const std::size_t slash = name.rfind('/');
            if (slash == std::string_view::npos || !name.substr(slash + 1).starts_with("libqvbase.so"))
                return 0;
            static_cast<std::string*>(data)->assign(name.substr(0, slash));
            return 1;
        },
        &folder);
    return folder;
}

OpenCollationEngine* openEntry(const char* file, std::string& reason, bool keep)
{
    // RTLD_LOCAL: ICU's symbols stay the module's own.
    void* module = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        reason = std::string("the collation module cannot be loaded: ") + (error != nullptr ? error : file);
        return nullptr;
    }
    auto* entry = reinterpret_cast<OpenCollationEngine*>(::dlsym(module, kOpenCollationEngine));
    if (entry == nullptr) {
        reason = std::string("the collation module ") + file + " lacks " + kOpenCollationEngine;
        ::dlclose(module);
        return nullptr;
    }
    if (!keep)
        ::dlclose(module);
    return entry;
}

}  // namespace

bool NameCollator::loadModule(std::string& reason)
{
    // By its path beside libqvbase, not by the name alone: a name is looked
    // up in the RUNPATH of whoever calls dlopen, which is a tool's library
    // where one wraps dlopen (a sanitizer's runtime, a heap profiler).
    if (g_open == nullptr) {
        const std::string folder = stringLibraryFolder();
        const std::string path = folder.empty() ? std::string(kModule) : folder + "/" + kModule;
        g_open = openEntry(path.c_str(), reason, true);
    }
    return g_open != nullptr;
}

bool NameCollator::probeModule(const char* file, std::string& reason)
{
    return openEntry(file, reason, false) != nullptr;
}

NameCollator NameCollator::forUserLocale()
{
    return NameCollator(environmentLocale());
}

NameCollator::NameCollator(std::string_view localeName)
{
    std::string reason;
    if (!loadModule(reason))
        throw ModuleMissing(reason);
    m_engine.reset(g_open(std::string(localeName).c_str()));
}

std::string NameCollator::sortKey(std::string_view name, KeyLevels levels) const
{
    std::string key;
    appendSortKey(name, key, levels);
    return key;
}
