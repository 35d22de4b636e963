#pragma once
// The reminder shown at the end of a maintenance run: create the archive's folder
// structure again so that it reflects the changes. OK unloads it.
#include "Form.h"

class QLabel;
class QPushButton;

namespace archivectl {

class frmRem : public platform::ui::Form {
    Q_OBJECT
public:
    frmRem();

    QLabel* Image1;
    QPushButton* cmdOK;
};

// The reminder's picture: the control's three buttons with Create circled and the request.
QPixmap reminderPicture();

}  // namespace archivectl
