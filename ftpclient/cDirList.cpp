#include "cDirList.h"

#include "Strings.h"

namespace ftpclient {

bool cDirList::HadClash(const std::string& name) const { return clashing_.count(platform::lowerCase(name)) > 0; }

cDirList::Entry cDirList::Add(std::int32_t lAttrib, DateValue dtCreationTime, DateValue dtLastAccessTime,
                              DateValue dtLastWriteTime, std::int32_t lFileSize, const std::string& sFilename) {
    const std::string key = platform::lowerCase(sFilename);
    if (byKey_.count(key)) {
        clashing_.insert(key);
        return nullptr;
    }
    auto item = std::make_shared<cDirItem>();
    const auto bits = static_cast<std::uint32_t>(lAttrib);
    item->ReadOnly = bits & 0x1;
    item->Hidden = bits & 0x2;
    item->System = bits & 0x4;
    item->Directory = bits & 0x10;
    item->Archive = bits & 0x20;
    item->Normal = bits & 0x80;
    item->Temporary = bits & 0x100;
    item->Compressed = bits & 0x800;
    item->Offline = bits & 0x1000;
    item->CreationTime = dtCreationTime;
    item->LastAccessTime = dtLastAccessTime;
    item->LastWriteTime = dtLastWriteTime;
    item->FileSize = lFileSize;
    item->Filename = sFilename;
    byKey_.emplace(key, entries_.size());
    entries_.push_back(item);
    return item;
}

void cDirList::Clear() {
    entries_.clear();
    byKey_.clear();
    clashing_.clear();
}

cDirList::Entry cDirList::Item(std::int64_t index) const {
    if (index < 1 || index > static_cast<std::int64_t>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(index - 1)];
}

cDirList::Entry cDirList::Item(const std::string& name) const {
    const auto found = byKey_.find(platform::lowerCase(name));
    return found == byKey_.end() ? nullptr : entries_[found->second];
}

}  // namespace ftpclient
