#pragma once
// The result of a remote folder listing: entries in the order added, each keyed by its
// file name without regard to case (one list never holds two names differing only in case).
#include "cDirItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ftpclient {

class cDirList {
public:
    using Entry = std::shared_ptr<cDirItem>;

    // Adds an entry; a name already present (without regard to case) is dropped quietly.
    // The result is the new entry, or null when it was dropped.
    Entry Add(std::int32_t lAttrib, DateValue dtCreationTime, DateValue dtLastAccessTime, DateValue dtLastWriteTime,
              std::int32_t lFileSize, const std::string& sFilename);
    void Clear();
    // By position from 1, or by name without regard to case; null when nothing matches.
    Entry Item(std::int64_t index) const;
    Entry Item(const std::string& name) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    // Whether another name differing from this one only in case was dropped by Add.
    bool HadClash(const std::string& name) const;

    // NewEnum: "for each" over the entries in list order.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::unordered_set<std::string> clashing_;  // lower-cased names of dropped entries
};

}  // namespace ftpclient
