#pragma once
// The support window: what software is missing, and links to the maker's support page.
#include "Form.h"

class QLabel;
class QPushButton;

namespace setup {

class frmSupport : public platform::ui::Form {
    Q_OBJECT
public:
    frmSupport();

    // A click on one of the link labels: the support page in the browser.
    void linkClick();

    QLabel* lblcomment;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdExit;

protected:
    void formLoad() override;
};

}  // namespace setup
