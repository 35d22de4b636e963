#include "AppendArchiveIndexColumn.h"

#include "PageText.h"
#include "TransferNames.h"
#include "cDirList.h"

namespace controlcommon {

namespace {

bool holdsPageEntries(const ftpclient::cDirList& list) {
    for (std::int64_t i = 1; i <= list.Count(); ++i) {
        const ftpclient::cDirList::Entry entry = list.Item(i);
        if (entry && !platform::isTransferTemporaryName(entry->Filename)) return true;
    }
    return false;
}

}  // namespace

void AppendArchiveIndexColumn(std::string& pageBuffer, const std::string& folder, const ftpclient::cDirList& list) {
    pageBuffer += "<td><div class=\"hdr\">";
    pageBuffer += ftpclient::MarkupEscapeName(ftpclient::DisplayName(folder));
    pageBuffer += "</div>";
    if (holdsPageEntries(list)) {
        pageBuffer += "<div class=\"li\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" valign=\"top\">";
        ftpclient::BuildFileRows(pageBuffer, list, folder);
        pageBuffer += "</table></div>";
    }
    pageBuffer += "</td>";
}

}  // namespace controlcommon
