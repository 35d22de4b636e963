#pragma once
#include <string>

namespace controlcommon {

// The XML variant of a page: four lines naming stylesheetName ("index.xsl", "update.xsl");
// the last line's CR LF is added by WritePageFile.
std::string XmlVariantText(const std::string& stylesheetName);

}  // namespace controlcommon
