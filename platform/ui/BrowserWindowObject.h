#pragma once
// The page's window object as the native side sees it when a page script passes `window`
// (or `this` of a page function) to a control: Close closes the browser window that shows
// the page. It stays safe to call after that window is gone.
#include "Dispatch.h"

#include <QPointer>

namespace platform::ui {

class BrowserWidget;

class BrowserWindowObject : public platform::DispatchObject {
public:
    explicit BrowserWindowObject(BrowserWidget* browser);
    BrowserWidget* browser() const { return browser_; }

private:
    QPointer<BrowserWidget> browser_;
};

}  // namespace platform::ui
