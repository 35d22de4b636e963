#include "LoginFolder.h"

namespace ftpclient {

namespace {

std::string singleSlashes(std::string path) {
    for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    return path;
}

std::string withoutTrailingSlash(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool IsFolderPrefix(const std::string& folder, const std::string& path) {
    const std::string prefix = withoutTrailingSlash(singleSlashes(folder));
    const std::string full = singleSlashes(path);
    if (prefix.empty()) return full.empty() || full.front() == '/';
    return full.compare(0, prefix.size(), prefix) == 0 && (full.size() == prefix.size() || full[prefix.size()] == '/');
}

std::string PathUnderLogin(const std::string& loginFolder, const std::string& path) {
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute && IsFolderPrefix(loginFolder, path)) return singleSlashes(path);
    return singleSlashes(loginFolder + "/" + path);
}

std::string PathBelowLogin(const std::string& loginFolder, const std::string& path) {
    const std::string prefix = withoutTrailingSlash(singleSlashes(loginFolder));
    const std::string full = singleSlashes(path);
    if (!IsFolderPrefix(prefix, full)) return full;
    if (prefix.empty()) return full.empty() ? full : full.substr(1);
    return full.substr(prefix.size());
}

}  // namespace ftpclient
