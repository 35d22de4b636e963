// A small registry console tool in the manner of the system's own:
//   reg add KEY [/v NAME | /ve] [/d DATA] [/f]
//   reg query KEY [/v NAME | /ve]
//   reg delete KEY [/v NAME | /ve] [/f]
#include "Environment.h"
#include "Registry.h"

#include <cstdio>
#include <string>

namespace {

struct Request {
    std::string verb, key, name, data;
    bool hasName = false;
};

bool parse(int argc, char** argv, Request& request) {
    if (argc < 3) return false;
    request.verb = argv[1];
    request.key = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "/ve") {
            request.hasName = true;
            request.name.clear();
        } else if (arg == "/v" && i + 1 < argc) {
            request.hasName = true;
            request.name = argv[++i];
        } else if (arg == "/d" && i + 1 < argc) {
            request.data = argv[++i];
        } else if (arg != "/f") {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parse(argc, argv, request)) {
        std::fprintf(stderr, "usage: reg add|query|delete KEY [/v NAME | /ve] [/d DATA] [/f]\n");
        return 2;
    }
    platform::prepareEnvironment();
    namespace registry = platform::registry;
    if (request.verb == "add") return registry::setValue(request.key, request.name, request.data) ? 0 : 1;
    if (request.verb == "delete")
        return (request.hasName ? registry::deleteValue(request.key, request.name) : registry::deleteKey(request.key))
                   ? 0
                   : 1;
    if (request.verb == "query") {
        if (request.hasName) {
            const auto value = registry::getValue(request.key, request.name);
            if (!value) return 1;
            std::printf("%s\n", value->c_str());
            return 0;
        }
        for (const auto& name : registry::valueNames(request.key)) {
            std::printf("%s=%s\n", name.empty() ? "(Default)" : name.c_str(),
                        registry::getValue(request.key, name).value_or("").c_str());
        }
        return registry::keyExists(request.key) ? 0 : 1;
    }
    std::fprintf(stderr, "reg: unknown operation %s\n", request.verb.c_str());
    return 2;
}
