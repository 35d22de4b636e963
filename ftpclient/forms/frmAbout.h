#pragma once
// The About box of a control library, with its System Info button.
#include "Form.h"

#include <string>

class QLabel;
class QPushButton;

namespace ftpclient {

class frmAbout : public platform::ui::Form {
    Q_OBJECT
public:
    frmAbout();

    QLabel* picIcon;
    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblCopy;
    QLabel* Label2;
    QLabel* lblCompany;
    QLabel* lblProduct;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    void StartSysInfo();
    // Reads one text value of the registry; false (and "") when the key or value is missing.
    static bool GetKeyValue(const std::string& rootKey, const std::string& keyName, const std::string& subKeyRef,
                            std::string& keyValue);

protected:
    void formLoad() override;
};

}  // namespace ftpclient
