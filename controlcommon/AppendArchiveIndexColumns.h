#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ftpclient {
class cDirList;
}

namespace controlcommon {

// The listing of a folder, entered from the archive folder and left again through the
// writer's own session; null when the folder cannot be entered.
using ListFolder = std::function<std::shared_ptr<const ftpclient::cDirList>(const std::string& folder)>;
// Told of each folder that got its column, with the folder's position in the list.
using ColumnAdded = std::function<void(std::size_t position, const std::string& folder)>;

// What a folder that cannot be entered does to the rest: it is passed over, or the columns
// end there (the writer stops its run on it).
enum class MissingFolder { Skip, Stop };

// Appends one archive index column for each folder, in order. True when every folder got its
// column; with MissingFolder::Stop, false at the first one that could not be entered.
bool AppendArchiveIndexColumns(std::string& pageBuffer, const std::vector<std::string>& folders,
                               const ListFolder& listFolder, MissingFolder missing = MissingFolder::Skip,
                               const ColumnAdded& columnAdded = {});

}  // namespace controlcommon
