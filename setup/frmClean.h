#pragma once
// The removal wizard: welcome, product list, options, run.
#include "Remover.h"

#include "Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class ListView;
}

namespace setup {

class frmClean : public platform::ui::Form {
    Q_OBJECT
public:
    frmClean();

    void removeGroup(const std::string& sSubFolder) { remover_.removeGroup(sSubFolder); }
    void cmdOK_Click();
    void cmdBack_Click();
    int step() const { return step_; }
    Remover& remover() { return remover_; }

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QLabel* Label4;
    QLabel* lblCaution;
    platform::ui::ListView* lv;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QLabel* Label1;
    QLabel* lblOut;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* cmdBack;
    QPushButton* cmdOK;
    QPushButton* cmdExit;

protected:
    void formLoad() override;

private:
    void runRemoval();
    static void paintNow(QLabel* label, const std::string& text);

    Remover remover_;
    int step_ = -1;
};

}  // namespace setup
