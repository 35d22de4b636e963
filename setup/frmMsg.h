#pragma once
// The progress window shown, without blocking, while a setup program runs.
#include "Form.h"

class QLabel;

namespace setup {

class frmMsg : public platform::ui::Form {
    Q_OBJECT
public:
    frmMsg();
    // Names what is being installed and paints at once.
    void setInstalling(const QString& what);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
};

}  // namespace setup
