// The class registration program: registers (or with /u unregisters) component libraries
// by calling their own registration entry points. /s keeps it quiet.
#include "ClassRegistry.h"
#include "Environment.h"
#include "PathMapper.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    bool unregister = false;
    bool silent = false;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "/u" || arg == "-u") {
            unregister = true;
        } else if (arg == "/s" || arg == "-s") {
            silent = true;
        } else {
            libraries.push_back(arg);
        }
    }
    if (libraries.empty()) {
        std::fprintf(stderr, "usage: regsvr [/u] [/s] library...\n");
        return 2;
    }
    platform::prepareEnvironment();
    int failures = 0;
    for (const auto& library : libraries) {
        const std::string path = platform::hostPath(library);
        const bool ok = unregister ? platform::unregisterLibrary(path) : platform::registerLibrary(path);
        if (!ok) ++failures;
        if (!silent || !ok)
            std::fprintf(ok ? stdout : stderr, "%s %s %s\n", unregister ? "DllUnregisterServer" : "DllRegisterServer",
                         ok ? "succeeded in" : "failed in", library.c_str());
    }
    return failures ? 1 : 0;
}
