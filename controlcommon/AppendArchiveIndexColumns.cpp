#include "AppendArchiveIndexColumns.h"
#include "AppendArchiveIndexColumn.h"

#include "cDirList.h"

namespace controlcommon {

bool AppendArchiveIndexColumns(std::string& pageBuffer, const std::vector<std::string>& folders,
                               const ListFolder& listFolder, MissingFolder missing, const ColumnAdded& columnAdded) {
    bool everyFolder = true;
    for (std::size_t position = 0; position < folders.size(); ++position) {
        const std::string& folder = folders[position];
        const std::shared_ptr<const ftpclient::cDirList> list = listFolder(folder);
        if (!list) {
            everyFolder = false;
            if (missing == MissingFolder::Stop) return false;
            continue;
        }
        AppendArchiveIndexColumn(pageBuffer, folder, *list);
        if (columnAdded) columnAdded(position, folder);
    }
    return everyFolder;
}

}  // namespace controlcommon
