#include "frmView.h"

#include "ModuleState.h"

#include "BrowserWidget.h"
#include "Twips.h"

#include <algorithm>

namespace filemanager {

frmView::frmView() : Form("frmView") {
    setCaption("View File");
    wb1 = new platform::ui::BrowserWidget("wb1", this);
}

void frmView::formLoad() {
    const QString file = QString::fromStdString(moduleState().viewFile);
    setCaption("View File - " + file);
    // The path goes unchanged after the scheme; the browser maps the Windows path.
    address_ = "file:///" + file;
    wb1->navigate2(address_);
    placeBrowser();
}

void frmView::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    placeBrowser();
}

void frmView::placeBrowser() {
    // Room for the frame and the title bar; a window smaller than that (minimised) gives
    // the browser no size rather than a negative one.
    const int width = std::max(0, widthTwips() - 120);
    const int height = std::max(0, heightTwips() - 420);
    platform::ui::placeTwips(wb1, 0, 0, width, height);
}

}  // namespace filemanager
