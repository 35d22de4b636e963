#include "PageParts.h"

#include "LoginFolder.h"
#include "PageText.h"
#include "Strings.h"

namespace archivectl {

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

}  // namespace archivectl
