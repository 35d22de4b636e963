#include "PageParts.h"

#include "AnsiText.h"
#include "FileSystemObject.h"
#include "LoginFolder.h"
#include "PageText.h"
#include "Strings.h"
#include "cDirList.h"

namespace archivectl {

using platform::FileSystemObject;

bool WritePageFile(const std::string& path, const std::string& text) {
    const std::string folder = FileSystemObject::GetParentFolderName(path);
    if (!folder.empty() && !FileSystemObject::FolderExists(folder) && !FileSystemObject::CreateFolder(folder))
        return false;
    return FileSystemObject::WriteAllBytes(path, platform::utf8ToAnsiLossy(text) + "\r\n");
}

std::string XmlVariantText(const std::string& stylesheetName) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"" +
           stylesheetName +
           "\"?>\r\n"
           "<root>\r\n"
           "</root>";
}

std::string SingleRootPageText(const std::string& pageText) {
    if (!platform::startsWithNoCase(pageText, "<link ")) return pageText;
    const std::size_t linkEnd = pageText.find("/>");
    if (linkEnd == std::string::npos) return pageText;
    const std::string link = pageText.substr(0, linkEnd + 2);
    const std::string rest = pageText.substr(linkEnd + 2);
    const std::size_t head = platform::lowerCase(rest).find("<head>");
    if (head == std::string::npos) return pageText;
    const std::size_t inHead = head + std::string("<head>").size();
    return rest.substr(0, inHead) + link + rest.substr(inHead);
}

std::string XslVariantText(const std::string& pageText) {
    return "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
           "<xsl:template match=\" / \">\r\n" +
           SingleRootPageText(pageText) +
           "</xsl:template>\r\n"
           "</xsl:stylesheet>";
}

std::string QuotedScriptName(const std::string& name) {
    return platform::replaceAll(platform::replaceAll(name, "\\", "\\\\"), "\"", "\\\"");
}

std::string UpdateFolderTable(int n) {
    const std::string number = std::to_string(n);
    return "<table><tr><td>"
           "<span id=\"arch" +
           number +
           "\" class=\"arch\"></span>"
           "</td><td>"
           "<OBJECT id=\"VLFtp" +
           number +
           "\" classid=\"clsid:53914959-DE99-46BC-8D09-372E40716132\">"
           "</OBJECT></td></tr></table>";
}

std::string InitScriptHead(const std::string& subject, const std::string& archive) {
    return ftpclient::EscapeAmpersands("function dostartup(){document.title = \"Update Page For " + subject + " - " +
                                       archive + "\";");
}

std::string InitScriptFolderLines(int n, const std::string& folderPath, const std::string& folder) {
    const std::string number = std::to_string(n);
    const std::string label = QuotedScriptName(ftpclient::MarkupEscapeName(ftpclient::DisplayName(folder)));
    return "  var o        = document.getElementById(\"VLFtp" + number + "\");" +
           "  o.rdir       = \"" + QuotedScriptName(folderPath) + "\";" +
           "  o.vl         = 1;"
           "  o.loadfunc(this);"
           "  var o        = document.getElementById(\"arch" +
           number + "\");" + "  o.innerHTML  = \"" + label + "\";";
}

std::string ControlFolderPathFromRoot(const std::string& remoteRoot, const std::string& ftpHome,
                                      const std::string& subject, const std::string& archive,
                                      const std::string& folder) {
    return ftpclient::PathBelowLogin(ftpHome, remoteRoot) + "/" + subject + "/" + archive + "/" + folder;
}

void AppendArchiveIndexColumn(std::string& pageBuffer, const std::string& folder, const ftpclient::cDirList& list) {
    pageBuffer += "<td><div class=\"hdr\">";
    pageBuffer += ftpclient::MarkupEscapeName(ftpclient::DisplayName(folder));
    pageBuffer += "</div>";
    if (list.Count() > 0) {
        pageBuffer += "<div class=\"li\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" valign=\"top\">";
        ftpclient::BuildFileRows(pageBuffer, list, folder);
        pageBuffer += "</table></div>";
    }
    pageBuffer += "</td>";
}

}  // namespace archivectl
