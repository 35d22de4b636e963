#pragma once
#include <string>

namespace controlcommon {

// What the banner of one page writes its own way; the defaults are the archive pages' own.
struct PageBannerTexts {
    std::string heading;
    std::string title;
    std::string instructor;
    std::string popupPicture = "../../images/popup.gif";
    std::string choiceCell = "    <td valign=\"top\" align=\"center\">";
    std::string choiceBox = "        <input type=\"checkbox\" id=\"sp\" checked=\"1\"/>";
    std::string logoImage = "<img src=\"logo.gif\" border=\"0\"/>";
    // How the opening tags of the visible title line end; some pages write " >".
    std::string titleTagEnd = ">";
};

// The top of every site page below its script: the title bar with the heading, the popup box
// (form f1, checkbox sp, read by doPopup), the title with the instructor, and the logo.
std::string PageBanner(const PageBannerTexts& texts);

}  // namespace controlcommon
