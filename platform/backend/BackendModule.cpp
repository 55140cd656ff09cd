#include "platform/backend/BackendModule.h"

#include <dlfcn.h>

#include <memory>
#include <string>

namespace {

struct ModuleCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using ModuleHandle = std::unique_ptr<void, ModuleCloser>;

ModuleHandle load(const BackendModuleName& module)
{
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
