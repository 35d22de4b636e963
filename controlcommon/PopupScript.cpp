/*
 * Assembles the script element in order: window size and features, doPopup, then the cookie
 * functions if the page has a cookie. Without a cookie the store statements are empty strings, so
 * doPopup only opens or follows the link.
 */
#include "PopupScript.h"

#include "PageText.h"

namespace controlcommon {

std::string PopupScript(const PopupScriptTexts& texts) {
    const std::string var = texts.declaresVariables ? "var " : "";
    // Needs both flags: with declaresVariables false, var is already empty and
    // declaresWindowFeatures changes nothing.
    const std::string featuresVar = texts.declaresWindowFeatures ? var : "";
    const std::string storeChecked = texts.cookie ? texts.cookie->storeChecked : "";
    const std::string storeUnchecked = texts.cookie ? texts.cookie->storeUnchecked : "";
    std::string script = texts.open + var + "width = screen.width;" + var + "height = screen.height - 60;" + featuresVar +
                         "winFeatures = \"width=\"+width+\",height=\"+ height+\",menubar=no,toolbar=no,\"+"
                         "\"location=no,status=no,scrollbars=yes,left=0,top=0\";";
    script += "function doPopup(p){if(document.f1.sp.checked){" + storeChecked + "  window.open(p, '" +
              texts.windowName + "', winFeatures);}else{" + storeUnchecked + " location.href = p;}}";
    if (texts.cookie) ftpclient::AddCookieScript(script, texts.cookie->library);
    return script + "</script>";
}

}  // namespace controlcommon
