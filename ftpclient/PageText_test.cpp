#include "PageText.h"
#include "Strings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ftpclient;

struct Entry {
    bool Directory = false;
    std::string Filename;
};
cDirList listing(std::vector<Entry> items) {
    cDirList l;
    for (auto& e : items) l.Add(e.Directory ? 0x10 : 0x80, 0, 0, 0, 100, e.Filename);
    return l;
}

std::string row(const std::string& icon, const std::string& argument, const std::string& text) {
    return "<tr><td id=\"li\"><span id=\"icn\"><img src=\"" + icon + "\"/></span><a href=\"#\" onClick=\"doPopup('" +
           argument + "');\">" + text + "</a></td></tr>";
}

TEST(PageText, SmallHelpers) {
    struct Case { std::string (*f)(const std::string&); std::string in, out; } cases[] = {
        {DisplayName, "Sept_notes_2", "Sept notes 2"},
        {DisplayName, "plain", "plain"},
        {FileIconPath, "Report.PDF", "../../images/icn_pdf.gif"},
        {FileIconPath, "index.html", "../../images/icn_htm.gif"},
        {FileIconPath, "page.htm", "../../images/icn_htm.gif"},
        {FileIconPath, "photo.jpeg", "../../images/icn_fil.gif"},
        {FileIconPath, "archive.tar.zip", "../../images/icn_zip.gif"},
        {FileIconPath, "notes.ht", "../../images/icn_fil.gif"},  // ".ht." is no type of the list
        {FileIconPath, "README", ""},
        {ProperCase, "hello  world", "Hello  World"},
        {ProperCase, "mIxED", "MIxED"},
        {ProperCase, " a", " A"},
        {ProperCase, "", ""},
        {ProperCase, "my_notes", "My_notes"},
        {ProperCase, "\xC3\xA9t\xC3\xA9 \xC3\xA0 paris", "\xC3\x89t\xC3\xA9 \xC3\x80 Paris"},
        {JsEscape, "O'Brien's", "O\\'Brien\\'s"},
        {JsEscape, "a\\b\"c", "a\\b\"c"},
        {EscapeAmpersands, "Tom & Jerry", "Tom &#38; Jerry"},
        {MarkupEscapeName, "<b>\"x\"</b>", "&#60;b&#62;&#34;x&#34;&#60;/b&#62;"},
        {ScriptEscapeName, "a\\b'c\"d", "a\\\\b\\'c\\\"d"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.f(c.in), c.out) << c.in;
}

TEST(PageText, FileRowsOfAListing) {
    struct Case { std::string folder, file, icon, argument, text; } cases[] = {
        {"Sept_2006", "Tom & Jerry.doc", "../../images/icn_doc.gif", "Sept_2006/Tom &#38; Jerry.doc",
         "Tom &#38; Jerry.doc"},
        {"Bob's_work", "my_essay.txt", "../../images/icn_txt.gif", "Bob\\'s_work/my_essay.txt", "my essay.txt"},
        {"October_2006", "README", "", "October_2006/README", "README"},
        // Listing names that would break the page are escaped for markup and script alike.
        {"F", "a\"b.pdf", "../../images/icn_pdf.gif", "F/a\\&#34;b.pdf", "a&#34;b.pdf"},
        {"F", "<script>.htm", "../../images/icn_htm.gif", "F/&#60;script&#62;.htm", "&#60;script&#62;.htm"},
        // A "\" goes into the link as "%5C": a browser would read it as "/".
        {"F", "back\\slash.doc", "../../images/icn_doc.gif", "F/back%5Cslash.doc", "back\\slash.doc"},
    };
    for (const auto& c : cases) {
        std::string page = "head";
        BuildFileRows(page, listing({{false, c.file}}), c.folder);
        EXPECT_EQ(page, "head" + row(c.icon, c.argument, c.text)) << c.file;
    }
}

TEST(PageText, AnUploadsTemporaryFileLeftOnTheServerGetsNoRow) {
    std::string page;
    BuildFileRows(page, listing({{false, "~rad1f2e3.tmp"}, {false, "a.doc"}, {false, "~radnote.tmp"}}), "May_2007");
    // Only the system's own form is passed over; a teacher's "~radnote.tmp" is a document.
    EXPECT_EQ(page, row("../../images/icn_doc.gif", "May_2007/a.doc", "a.doc") +
                        row("../../images/icn_fil.gif", "May_2007/~radnote.tmp", "~radnote.tmp"));
}

TEST(PageText, FoldersGetNoRowAndOrdinaryNamesAreUnchanged) {
    std::string page;
    BuildFileRows(page, listing({{true, "images"}, {false, "a.doc"}, {true, "sub"}, {false, "b_c.gif"}}), "May_2007");
    EXPECT_EQ(page, row("../../images/icn_doc.gif", "May_2007/a.doc", "a.doc") +
                        row("../../images/icn_gif.gif", "May_2007/b_c.gif", "b c.gif"));

    std::string empty;
    BuildFileRows(empty, listing({}), "May_2007");
    EXPECT_EQ(empty, "");

    // Every ordinary character passes through the extra escaping untouched.
    std::string ordinary;
    for (int c = 32; c < 127; ++c)
        if (c != '<' && c != '>' && c != '"' && c != '\\') ordinary += static_cast<char>(c);
    ordinary += "\xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(MarkupEscapeName(ordinary), ordinary);
    EXPECT_EQ(ScriptEscapeName(ordinary), JsEscape(ordinary));
}

TEST(PageText, CookieScriptInBothLibraries) {
    std::string fileManager;
    AddCookieScript(fileManager, LibraryVariant::FileManager);
    EXPECT_EQ(fileManager.rfind("function setCookie(cName, cVal, cPath, cExpire){", 0), 0u);
    EXPECT_EQ(fileManager.back(), '}');
    EXPECT_EQ(fileManager.find('\n'), std::string::npos);
    EXPECT_NE(fileManager.find("}function getCookie(cName){  var cValue = document.cookie;"), std::string::npos);
    EXPECT_NE(fileManager.find("    cStartPos = cValue.indexOf(cName + \"=\");  }"), std::string::npos);
    EXPECT_NE(fileManager.find("  if (getCookie(\"MVVellumoPopup\") == \"0\"){    document.f1.sp.checked = false;"),
              std::string::npos);

    std::string archive = "x";
    AddCookieScript(archive, LibraryVariant::ArchiveControl);
    const std::string expected = "x" + platform::replaceAll(fileManager, "indexOf(cName", "indexOf( cName");
    EXPECT_EQ(archive, expected);

    // Without a library context the shared code takes the file-manager form.
    std::string byContext;
    AddCookieScript(byContext);
    EXPECT_EQ(byContext, fileManager);
}

}  // namespace

namespace {

TEST(PageText, LinksNameTheServersBytesWithHighBytesPercentEncoded) {
    const std::string uebung = "\xC3\x9C" "bung_1.txt";
    // A Windows-1252 server: the link carries its byte, the text the name.
    EXPECT_EQ(FileRow(uebung, "Sept_2006", "\xDC" "bung_1.txt"),
              row("../../images/icn_txt.gif", "Sept_2006/%DCbung_1.txt", "\xC3\x9C" "bung 1.txt"));
    // A UTF-8 server: the name's own bytes.
    EXPECT_EQ(FileRow("Caf\xC3\xA9 & \xE2\x82\xAC.doc", "Sept_2006"),
              row("../../images/icn_doc.gif", "Sept_2006/Caf%C3%A9 &#38; %E2%82%AC.doc", "Caf\xC3\xA9 &#38; \xE2\x82\xAC.doc"));
    // ASCII names as they always were.
    EXPECT_EQ(FileRow("Tom's 100%.doc", "Sept_2006"),
              row("../../images/icn_doc.gif", "Sept_2006/Tom\\'s 100%.doc", "Tom's 100%.doc"));
}

}  // namespace
