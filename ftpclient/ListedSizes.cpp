#include "ListedSizes.h"

#include "cDirList.h"

namespace ftpclient {

namespace {

std::string withSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

void ListedSizes::take(const std::string& folder, const cDirList& listing) {
    clear();
    if (folder.empty()) return;
    folder_ = withSlash(folder);
    for (const auto& item : listing)
        if (!item->Directory) sizes_.emplace(item->Filename, item->FileSize);
}

std::optional<std::string> ListedSizes::nameWithin(const std::string& path, const std::string& currentFolder) const {
    if (folder_.empty() || path.empty()) return std::nullopt;
    const std::string full = path.front() == '/' ? path : withSlash(currentFolder) + path;
    if (full.size() <= folder_.size() || full.compare(0, folder_.size(), folder_) != 0) return std::nullopt;
    std::string name = full.substr(folder_.size());
    if (name.find('/') != std::string::npos) return std::nullopt;
    return name;
}

std::optional<std::int32_t> ListedSizes::find(const std::string& path, const std::string& currentFolder) const {
    const auto name = nameWithin(path, currentFolder);
    if (!name) return std::nullopt;
    const auto found = sizes_.find(*name);
    if (found == sizes_.end()) return std::nullopt;
    return found->second;
}

void ListedSizes::forget(const std::string& path, const std::string& currentFolder) {
    if (const auto name = nameWithin(path, currentFolder)) sizes_.erase(*name);
}

void ListedSizes::clear() {
    folder_.clear();
    sizes_.clear();
}

}  // namespace ftpclient
