/*
 * Wraps the page text in a stylesheet with a single template, first moving a leading link element
 * into the head. If the text has no such link, or the link's end or the head tag is not found, the
 * text goes in unchanged.
 */
#include "XslVariantText.h"

#include "Strings.h"

namespace controlcommon {

namespace {

// The page text as one document: a leading style sheet link moved into the head.
std::string singleRootPageText(const std::string& pageText) {
    if (!platform::startsWithNoCase(pageText, "<link ")) return pageText;
    const std::size_t linkEnd = pageText.find("/>");
    if (linkEnd == std::string::npos) return pageText;
    // The 2 keeps the closing "/>" with the link.
    const std::string link = pageText.substr(0, linkEnd + 2);
    const std::string rest = pageText.substr(linkEnd + 2);
    // Searching a lower-case copy also finds "<HEAD>"; the position is then used on the original
    // text, so lowering must not change its length.
    const std::size_t head = platform::lowerCase(rest).find("<head>");
    if (head == std::string::npos) return pageText;
    const std::size_t inHead = head + std::string("<head>").size();
    return rest.substr(0, inHead) + link + rest.substr(inHead);
}

}  // namespace

std::string XslVariantText(const std::string& pageText) {
    return "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
           "<xsl:template match=\" / \">\r\n" +
           singleRootPageText(pageText) +
           "</xsl:template>\r\n"
           "</xsl:stylesheet>";
}

}  // namespace controlcommon
