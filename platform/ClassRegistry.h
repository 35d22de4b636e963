#pragma once
// Classes created by class identifier or programmatic name, the stand-in for in-process
// component servers. A component library lists its classes once with
// VELLUMO_COMPONENT_CLASSES; that defines the library's entry points, with which it
// registers itself in the registry (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32)
// and hands out new objects. createObject opens the registered library and asks it.
#include "Dispatch.h"
#include "Strings.h"

#include <string>
#include <vector>

namespace platform {

using ClassFactory = Dispatch* (*)();

struct ClassInfo {
    std::string classId;     // "{97D951C0-99B1-4DFC-A910-860F98A5B31C}"
    std::string progId;      // "Cindral.CMVCrypt"
    std::string name;        // "CMVCrypt"
    ClassFactory create;
    bool isControl = false;  // may be hosted in a page
};

// Writes the registry entries of the classes of the library that holds address.
bool registerModule(const void* addressInModule, const std::vector<ClassInfo>& classes);
bool unregisterModule(const std::vector<ClassInfo>& classes);

// Registers or unregisters the component library at a host path by calling its entry point.
bool registerLibrary(const std::string& libraryHostPath);
bool unregisterLibrary(const std::string& libraryHostPath);

// A new object of the class, found by class identifier (with braces) or programmatic name.
// Throws RuntimeError 429 when the class is not registered or its library cannot make it.
ObjectRef createObject(const std::string& classIdOrProgId);
// The class identifier that a programmatic name stands for, or "" when unknown.
std::string classIdOfProgId(const std::string& progId);
// True when the class is registered and marked as a control.
bool isRegisteredControl(const std::string& classId);

}  // namespace platform

// Defines the entry points of a component library from its list of classes.
#define VELLUMO_COMPONENT_CLASSES(...)                                                              \
    namespace {                                                                                      \
    const std::vector<platform::ClassInfo>& vellumoModuleClasses() {                                 \
        static const std::vector<platform::ClassInfo> classes = __VA_ARGS__;                         \
        return classes;                                                                              \
    }                                                                                                \
    }                                                                                                \
    extern "C" __attribute__((visibility("default"))) int DllRegisterServer() {                    \
        return platform::registerModule(reinterpret_cast<const void*>(&vellumoModuleClasses),        \
                                        vellumoModuleClasses())                                     \
                   ? 0                                                                               \
                   : 1;                                                                              \
    }                                                                                                \
    extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() {                  \
        return platform::unregisterModule(vellumoModuleClasses()) ? 0 : 1;                           \
    }                                                                                                \
    extern "C" __attribute__((visibility("default"))) platform::Dispatch* DllCreateInstance(       \
        const char* classId) {                                                                       \
        for (const auto& info : vellumoModuleClasses())                                              \
            if (platform::equalsNoCase(info.classId, classId)) return info.create();                 \
        return nullptr;                                                                              \
    }
