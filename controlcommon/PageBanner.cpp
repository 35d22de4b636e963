/*
 * Builds the top of a page as one HTML string by joining fragments in a fixed order: title bar and
 * heading, popup checkbox, title with instructor, logo. The caller's fields are pasted in
 * unchanged, which is what lets choiceCell, choiceBox and logoImage carry markup of their own.
 */
#include "PageBanner.h"

namespace controlcommon {

namespace {

std::string titleBarAndHeading(const std::string& heading) {
    return "<div class=\"headertop\"><table width=\"800\" height=\"45\" background=\"title1.jpg\">"
           "<tr><td></td></tr></table></div>"
           "<div id=\"main_titleh\" class=\"main_titleh\">" +
           heading + "</div><span id=\"main_title\" class=\"main_title\">" + heading + "</span>";
}

// choiceCell has to open the table cell, because the fixed text after the form closes it. The form
// name f1 is the one doPopup reads as document.f1.
std::string popupChoiceBox(const PageBannerTexts& texts) {
    return "<span id=\"cpl\"><table cellpadding=\"0\" cellspacing=\"0\" valign=\"top\" id=\"popup\" width=\"38\" "
           "height=\"38\" border=\"0\" background=\"" +
           texts.popupPicture + "\" style=\"background-repeat:no-repeat;\">  <tr>" + texts.choiceCell +
           "      <form name=\"f1\">" + texts.choiceBox + "      </form>    </td>   </tr></table></span>";
}

// Title and instructor appear twice, under separate classes. titleTagEnd finishes only the second
// pair of opening tags: " >" gives class="titlet" > there, while the titleth tags keep a plain
// ">".
std::string titleAndInstructor(const PageBannerTexts& texts) {
    const std::string& title = texts.title;
    const std::string& instructor = texts.instructor;
    return "<div id=\"title\"></div><div class=\"titleth\">" + title + "<span class=\"insth\">" + instructor +
           "</span></div><div class=\"titlet\"" + texts.titleTagEnd + title + "<span class=\"inst\"" +
           texts.titleTagEnd + instructor + "</span></div>";
}

std::string logo(const std::string& image) {
    return "<div id=\"s_icn\"><table border=\"0\" width=\"64\" height=\"64\"><tr><td>" + image +
           "</td></tr></table></div>";
}

}  // namespace

std::string PageBanner(const PageBannerTexts& texts) {
    return titleBarAndHeading(texts.heading) + popupChoiceBox(texts) + titleAndInstructor(texts) +
           logo(texts.logoImage);
}

}  // namespace controlcommon
