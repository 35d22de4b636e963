#pragma once
#include <string>

namespace controlcommon {

// The XSL variant of a page: the three header lines, the page text with "</xsl:template>" on
// the same line, and the closing tag. A style sheet link written before the html tag (the
// update page) moves to the start of the head, else the transform yields two top-level
// elements, which browsers refuse to show.
std::string XslVariantText(const std::string& pageText);

}  // namespace controlcommon
