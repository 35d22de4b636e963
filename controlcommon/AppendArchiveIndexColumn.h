#pragma once
#include <string>

namespace ftpclient {
class cDirList;
}

namespace controlcommon {

// One column of the archive index page: the folder's heading and, when its listing holds
// any entry other than a transfer's temporary file, the table of its file rows.
void AppendArchiveIndexColumn(std::string& pageBuffer, const std::string& folder, const ftpclient::cDirList& list);

}  // namespace controlcommon
