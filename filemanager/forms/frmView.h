#pragma once
// The file viewer: one local file (viewFile of the module state) in a web browser.
#include "Form.h"

#include <QString>

namespace platform::ui {
class BrowserWidget;
}

namespace filemanager {

class frmView : public platform::ui::Form {
    Q_OBJECT
public:
    frmView();

    platform::ui::BrowserWidget* wb1;
    // The address handed to the browser at load.
    QString address() const { return address_; }

protected:
    void formLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBrowser();
    QString address_;
};

}  // namespace filemanager
