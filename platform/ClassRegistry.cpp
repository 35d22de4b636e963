#include "ClassRegistry.h"
#include "PathMapper.h"
#include "Registry.h"
#include "RuntimeError.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

const std::string kClassesRoot = "HKEY_CLASSES_ROOT\\";

std::string classKey(const std::string& classId) { return kClassesRoot + "CLSID\\" + classId; }

RuntimeError cannotCreate() { return {429, "ActiveX component can't create object"}; }

// Libraries stay open for the life of the process: objects they made may outlive any caller.
void* openLibrary(const std::string& hostLibraryPath) {
    static std::mutex lock;
    static std::map<std::string, void*> open;
    std::lock_guard guard(lock);
    if (auto it = open.find(hostLibraryPath); it != open.end()) return it->second;
    void* handle = dlopen(hostLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) open[hostLibraryPath] = handle;
    return handle;
}

std::string modulePath(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    char resolved[4096];
    return realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
}

bool callEntry(const std::string& libraryHostPath, const char* entry) {
    void* handle = openLibrary(libraryHostPath);
    if (!handle) return false;
    auto function = reinterpret_cast<int (*)()>(dlsym(handle, entry));
    return function && function() == 0;
}

}  // namespace

bool registerModule(const void* addressInModule, const std::vector<ClassInfo>& classes) {
    const std::string library = modulePath(addressInModule);
    if (library.empty()) return false;
    bool ok = true;
    for (const auto& info : classes) {
        const std::string key = classKey(info.classId);
        ok = registry::setValue(key, "", info.name) && ok;
        ok = registry::setValue(key + "\\InprocServer32", "", windowsPath(library)) && ok;
        ok = registry::setValue(key + "\\InprocServer32", "ThreadingModel", "Apartment") && ok;
        ok = registry::setValue(key + "\\ProgID", "", info.progId) && ok;
        if (info.isControl) ok = registry::setValue(key + "\\Control", "", "") && ok;
        ok = registry::setValue(kClassesRoot + info.progId + "\\CLSID", "", info.classId) && ok;
    }
    return ok;
}

bool unregisterModule(const std::vector<ClassInfo>& classes) {
    for (const auto& info : classes) {
        registry::deleteKey(classKey(info.classId));
        registry::deleteKey(kClassesRoot + info.progId);
    }
    return true;
}

bool registerLibrary(const std::string& libraryHostPath) { return callEntry(libraryHostPath, "DllRegisterServer"); }
bool unregisterLibrary(const std::string& libraryHostPath) {
    return callEntry(libraryHostPath, "DllUnregisterServer");
}

std::string classIdOfProgId(const std::string& progId) {
    return registry::getValue(kClassesRoot + progId + "\\CLSID").value_or("");
}

bool isRegisteredControl(const std::string& classId) {
    return registry::keyExists(classKey(classId) + "\\Control") &&
           registry::getValue(classKey(classId) + "\\InprocServer32").has_value();
}

ObjectRef createObject(const std::string& classIdOrProgId) {
    const std::string classId =
        (!classIdOrProgId.empty() && classIdOrProgId[0] == '{') ? classIdOrProgId : classIdOfProgId(classIdOrProgId);
    if (classId.empty()) throw cannotCreate();
    const auto library = registry::getValue(classKey(classId) + "\\InprocServer32");
    if (!library || library->empty()) throw cannotCreate();
    void* handle = openLibrary(hostPath(*library));
    if (!handle) throw cannotCreate();
    auto create = reinterpret_cast<Dispatch* (*)(const char*)>(dlsym(handle, "DllCreateInstance"));
    Dispatch* object = create ? create(classId.c_str()) : nullptr;
    if (!object) throw cannotCreate();
    return ObjectRef(object);
}

}  // namespace platform
