/*
 * Fills the stylesheet name into a fixed document whose root is empty, so the visible content
 * comes from the stylesheet.
 */
#include "XmlVariantText.h"

namespace controlcommon {

std::string XmlVariantText(const std::string& stylesheetName) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"" +
           stylesheetName +
           "\"?>\r\n"
           "<root>\r\n"
           "</root>";
}

}  // namespace controlcommon
