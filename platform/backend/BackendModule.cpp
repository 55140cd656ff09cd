#include "platform/backend/BackendModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

struct ModuleCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using ModuleHandle = std::unique_ptr<void, ModuleCloser>;

// The folders the loader searches for the executable's own libraries, in
// its order (LD_LIBRARY_PATH, the executable's RUNPATH, the system's).
std::vector<std::string> executableSearchPath()
{
    const ModuleHandle handle(::dlopen(nullptr, RTLD_NOW));
    void* const executable = handle.get();
    Dl_serinfo size{};
    if (executable == nullptr || ::dlinfo(executable, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    // One block the loader fills: the array of folders, then their names.
    std::vector<Dl_serinfo> buffer((size.dls_size + sizeof(Dl_serinfo) - 1) / sizeof(Dl_serinfo));
    Dl_serinfo* const info = buffer.data();
    *info = size;
    if (::dlinfo(executable, RTLD_DI_SERINFOSIZE, info) != 0 || ::dlinfo(executable, RTLD_DI_SERINFO, info) != 0)
        return {};
    std::vector<std::string> folders;
    const std::span<const Dl_serpath> paths(static_cast<const Dl_serpath*>(info->dls_serpath), info->dls_cnt);
    for (const Dl_serpath& path : paths)
        folders.emplace_back(path.dls_name);
    return folders;
}

// The module as the executable would find a library of its own. dlopen
// searches the RUNPATH of its caller, which is not the executable where a
// sanitizer's runtime stands between them, so the folders are tried here.
ModuleHandle load(const BackendModuleName& module)
{
    for (const std::string& folder : executableSearchPath()) {
        // Never a module from the working folder, which an empty or
        // relative entry would name.
        if (!folder.starts_with('/'))
            continue;
        const std::string path = folder + (folder.ends_with('/') ? "" : "/") + module.file;
        if (::access(path.c_str(), F_OK) == 0)
            return ModuleHandle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    }
    // Not found: the loader's own search, for its words on why.
    return ModuleHandle(::dlopen(module.file, RTLD_NOW | RTLD_LOCAL));
}

// dlerror's words for the last failed call, without the line end some
// loaders add.
std::string lastError()
{
    const char* error = ::dlerror();
    std::string text = error != nullptr ? error : "unknown error";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

template <typename Function>
Function* find(void* handle, const char* symbol)
{
    // POSIX guarantees that a data pointer from dlsym converts to a function
    // pointer.
    return reinterpret_cast<Function*>(::dlsym(handle, symbol));
}

}  // namespace

bool BackendModule::available(const BackendModuleName& module)
{
    ModuleHandle handle = load(module);
    if (!handle)
        return false;
    auto* const isAvailable = find<BackendModuleAvailable>(handle.get(), module.available);
    if (isAvailable == nullptr || !isAvailable())
        return false;
    // Kept for create(), which loads it again without reading the file.
    (void)handle.release();
    return true;
}

BackendStart BackendModule::create(const BackendModuleName& module, const BackendContext& context)
{
    ModuleHandle handle = load(module);
    if (!handle)
        return BackendFailure{"cannot load " + std::string(module.file) + ": " + lastError()};
    auto* const createBackend = find<BackendModuleCreate>(handle.get(), module.create);
    if (createBackend == nullptr)
        return BackendFailure{std::string(module.file) + " is not a screen module: " + lastError()};
    BackendStart start = BackendFailure{"the module created nothing"};
    createBackend(context, start);
    // The backend's code is the module's: it stays loaded to the end.
    (void)handle.release();
    return start;
}
