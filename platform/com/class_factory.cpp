#include "platform/com/class_factory.h"

#include <dlfcn.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/automation/automation_error.h"

namespace com {
namespace {

std::mutex gMutex;
std::unordered_map<std::string, void*> gLoaded;  // library file -> handle, never closed

void* LoadLibrary(const std::string& file) {
    std::lock_guard lock(gMutex);
    if (auto it = gLoaded.find(file); it != gLoaded.end()) return it->second;
    void* handle = nullptr;
    // A bare file name only: never let a caller's text point the loader elsewhere.
    if (file.empty() || file.find('/') != std::string::npos) return nullptr;
    // Our libraries are installed under their versioned name (the soname), with the plain
    // name only as a link for linking against them: look for the versioned one first.
    std::vector<std::string> names;
#ifdef TARVELIN_SOVERSION
    if (file.ends_with(".so")) names.push_back(file + "." TARVELIN_SOVERSION);
#endif
    names.push_back(file);
    const std::string folder = CallingModuleFolder();
    for (const std::string& name : names) {
        const std::string beside = folder + "/" + name;
        handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
    }
    if (handle) gLoaded.emplace(file, handle);
    return handle;
}

}  // namespace

std::string CallingModuleFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&CallingModuleFolder), &info) || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::shared_ptr<automation::Object> CreateObject(std::string_view clsid,
                                                 std::string_view libraryFile) {
    void* handle = LoadLibrary(std::string(libraryFile));
    if (!handle) automation::RaiseError(automation::errors::kCannotCreateObject);
    auto create = reinterpret_cast<CreateInstanceFunction>(dlsym(handle, kCreateInstanceSymbol));
    std::shared_ptr<automation::Object> object;
    if (!create || !create(std::string(clsid).c_str(), &object) || !object)
        automation::RaiseError(automation::errors::kCannotCreateObject);
    return object;
}

}  // namespace com
