#include "BrowserWindowObject.h"
#include "BrowserWidget.h"

namespace platform::ui {

BrowserWindowObject::BrowserWindowObject(BrowserWidget* browser) : browser_(browser) {
    addMethod("Close", [this](platform::VariantArgs&) {
        if (browser_) browser_->requestWindowClose();
        return platform::Variant();
    });
}

}  // namespace platform::ui
