#pragma once
#include "FtpLibraryContext.h"

#include <optional>
#include <string>

namespace controlcommon {

// A page that remembers the reader's popup choice in a cookie: the statements run before the
// window opens and before the link is followed, and the library whose cookie functions the
// page carries.
struct PopupChoiceCookie {
    ftpclient::LibraryVariant library;
    std::string storeChecked = "  setCookie(\"MVVellumoPopup\",\"1\", \"/\");";
    std::string storeUnchecked = "  setCookie(\"MVVellumoPopup\",\"0\", \"/\");";
};

// What the doPopup script of one page writes its own way.
struct PopupScriptTexts {
    std::string open;         // "<script>", on some pages with two blanks after it
    bool declaresVariables = false;  // width, height and winFeatures declared with "var"
    bool declaresWindowFeatures = true;  // false: of the three only width and height get "var"
    std::string windowName;   // the window a ticked popup box opens: pop_pageL, pop_pageM, ...
    std::optional<PopupChoiceCookie> cookie = std::nullopt;
};

// The script element with doPopup(p), which opens p in a window of the screen's size when the
// popup box is ticked and follows the link otherwise.
std::string PopupScript(const PopupScriptTexts& texts);

}  // namespace controlcommon
