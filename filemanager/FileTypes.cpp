#include "FileTypes.h"
#include "ModuleState.h"

#include "Strings.h"
#include "cFTP.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

namespace filemanager {

namespace {

// The files sent as text; whole entries only ("ph" is no entry).
const char* const kTextExtensions = "htm,html,css,xml,asp,aspx,java,txt,php,pl,c,cpp,pas,bas,frm,ctl,cls,ph3,ph4,ph5,"
                                    "ph6,log,inc,ini,js";

struct IconRow {
    std::int32_t index;
    std::initializer_list<const char*> extensions;
};

const IconRow kIconRows[] = {
    {2, {"pdf"}},   {3, {"jpg", "gif", "png", "cpt", "tif"}}, {4, {"swf"}},  {5, {"wav", "avi", "mpg", "mp3"}},
    {6, {"html", "htm"}}, {7, {"sql", "txt", "log", "ini", "js"}}, {8, {"rtf", "doc"}}, {9, {"xls"}},
    {10, {"mdb"}},  {11, {"ppt"}},  {12, {"ace", "zip", "rar", "cab"}}, {13, {"jar"}}, {14, {"bat"}},
    {15, {"bmp"}},  {16, {"cdr"}},  {17, {"wma", "asf", "wmv"}}, {18, {"xml"}}, {19, {"css"}}, {20, {"exe"}},
    {21, {"dll"}},  {22, {"asp"}},  {23, {"aspx"}}, {24, {"php"}}, {25, {"pl"}}, {26, {"class"}}, {27, {"cgi"}},
};

}  // namespace

std::string FileExt(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::int32_t FileIconIndex(const std::string& ext) {
    for (const IconRow& row : kIconRows)
        for (const char* listed : row.extensions)
            if (ext == listed) return row.index;
    return 1;
}

bool ExtInFilter(const std::string& ext) {
    const std::vector<std::string>& filter = moduleState().extFilterList;
    if (filter.empty()) return false;
    if (filter.front() == "*.*") return true;
    // The last entry is the empty text after the closing ";".
    return std::find(filter.begin(), filter.end() - 1, ext) != filter.end() - 1;
}

bool IsTextTransfer(const std::string& name) {
    static const std::vector<std::string> textExtensions = platform::split(kTextExtensions, ",");
    return std::find(textExtensions.begin(), textExtensions.end(), FileExt(name)) != textExtensions.end();
}

void SetTransferByExt(const std::string& name) {
    ftpclient::cFTP* session = moduleState().ftpSession.get();
    if (!session) return;
    if (IsTextTransfer(name))
        session->SetTransferASCII();
    else
        session->SetTransferBinary();
}

}  // namespace filemanager
