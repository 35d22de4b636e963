#include "PageText.h"
#include "Strings.h"

namespace ftpclient {

namespace {

constexpr const char* kKnownTypes = ".htm.html.bmp.pdf.doc.txt.jpg.gif.png.ppt.xml.wav.asf.avi.exe.swf.mid.xls.zip.";
constexpr const char* kIconFolder = "../../images/icn_";

// Length in bytes of the UTF-8 character that starts at text[i].
std::size_t characterLength(const std::string& text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::string escapeEach(const std::string& text, const std::string& (*replacement)(char, bool&)) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        bool replaced = false;
        const std::string& with = replacement(c, replaced);
        if (replaced) out += with;
        else out += c;
    }
    return out;
}

const std::string& markupReplacement(char c, bool& replaced) {
    static const std::string lt = "&#60;", gt = "&#62;", quote = "&#34;", none;
    replaced = true;
    switch (c) {
        case '<': return lt;
        case '>': return gt;
        case '"': return quote;
        default: replaced = false; return none;
    }
}

const std::string& scriptReplacement(char c, bool& replaced) {
    static const std::string backslash = "\\\\", apostrophe = "\\'", quote = "\\\"", none;
    replaced = true;
    switch (c) {
        case '\\': return backslash;
        case '\'': return apostrophe;
        case '"': return quote;
        default: replaced = false; return none;
    }
}

// Bytes of 0x80 and above as "%XX", and "\" (a browser reads it as "/" in an address);
// the rest of ASCII stays as it is.
std::string percentEncodeHighBytes(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80 && c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

std::string FileRow(const std::string& fileName, const std::string& folderPath, const std::string& serverBytes) {
    const std::string escapedName = EscapeAmpersands(fileName);
    const std::string linkName = EscapeAmpersands(percentEncodeHighBytes(serverBytes.empty() ? fileName : serverBytes));
    std::string row = "<tr><td id=\"li\"><span id=\"icn\"><img src=\"";
    row += FileIconPath(fileName);
    row += "\"/></span><a href=\"#\" onClick=\"doPopup('";
    // The argument is a script string inside a double-quoted attribute.
    row += MarkupEscapeName(ScriptEscapeName(percentEncodeHighBytes(folderPath) + "/" + linkName));
    row += "');\">";
    row += MarkupEscapeName(DisplayName(escapedName));
    row += "</a></td></tr>";
    return row;
}

void BuildFileRows(std::string& pageBuffer, const cDirList& list, const std::string& folderPath) {
    for (std::int64_t i = 1; i <= list.Count(); ++i) {
        const cDirList::Entry entry = list.Item(i);
        if (entry && !entry->Directory) pageBuffer += FileRow(entry->Filename, folderPath, entry->ServerBytes);
    }
}

std::string DisplayName(const std::string& name) { return platform::replaceAll(name, "_", " "); }

std::string FileIconPath(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) return {};
    const std::string typeKey = platform::lowerCase(fileName.substr(dot)) + ".";
    if (std::string(kKnownTypes).find(typeKey) == std::string::npos) return std::string(kIconFolder) + "fil.gif";
    return kIconFolder + platform::lowerCase(fileName.substr(dot + 1, 3)) + ".gif";
}

std::string ProperCase(const std::string& text) {
    std::string out;
    bool startOfWord = true;  // the first character, and the first non-blank after blanks
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = characterLength(text, i);
        const std::string character = text.substr(i, n);
        if (character == " ") {
            out += character;
            startOfWord = true;
        } else if (startOfWord) {
            out += platform::upperCase(character);
            startOfWord = false;
        } else {
            out += character;
        }
        i += n;
    }
    return out;
}

std::string JsEscape(const std::string& text) { return platform::replaceAll(text, "'", "\\'"); }

std::string EscapeAmpersands(const std::string& text) { return platform::replaceAll(text, "&", "&#38;"); }

std::string MarkupEscapeName(const std::string& text) { return escapeEach(text, markupReplacement); }

std::string ScriptEscapeName(const std::string& text) { return escapeEach(text, scriptReplacement); }

void AddCookieScript(std::string& page) { AddCookieScript(page, libraryContext().variant()); }

void AddCookieScript(std::string& page, LibraryVariant variant) {
    page += "function setCookie(cName, cVal, cPath, cExpire){";
    page += "if(setCookie.arguments.length == 2){";
    page += "  cPath = \"\";";
    page += "  cExpire = \"\";";
    page += "}";
    page += "else if(setCookie.arguments.length == 3){";
    page += "  cExpire = \"\";";
    page += "}";
    page += "cVal = escape(cVal);";
    page += "if(cExpire == \"\"){";
    page += "    var nDate = new Date();";
    page += "    nDate.setMonth(nDate.getMonth() + 6);";
    page += "    cExpire = nDate.toGMTString();";
    page += "  }";
    page += "if (cPath != \"\"){";
    page += "cPath = \";Path=\" + cPath;";
    page += "}";
    page += "  document.cookie = cName + \"=\" + cVal + \";expires=\" + cExpire + cPath;";
    page += "}";
    page += "function getCookie(cName){";
    page += "  var cValue = document.cookie;";
    page += "  var cStartPos = cValue.lastIndexOf(\" \" + cName + \"=\");";
    page += "  if (cStartPos == -1){";
    page += variant == LibraryVariant::ArchiveControl ? "    cStartPos = cValue.indexOf( cName + \"=\");"
                                                      : "    cStartPos = cValue.indexOf(cName + \"=\");";
    page += "  }";
    page += "  if (cStartPos == -1){";
    page += "    cValue = null;";
    page += "  }";
    page += "  else{";
    page += "    cStartPos = cValue.indexOf(\"=\", cStartPos) + 1;";
    page += "    var cEndPos = cValue.indexOf(\";\", cStartPos);";
    page += "    if(cEndPos == -1){";
    page += "      cEndPos = cValue.length;";
    page += "    }";
    page += "    cValue = unescape(cValue.substring(cStartPos, cEndPos));";
    page += "  }";
    page += "  return cValue;";
    page += "}";
    page += "function startUp(){";
    page += "  if (getCookie(\"MVVellumoPopup\") == \"0\"){";
    page += "    document.f1.sp.checked = false;";
    page += "  }";
    page += "  else{";
    page += "    document.f1.sp.checked = true;";
    page += "  }";
    page += "}";
}

}  // namespace ftpclient
