#pragma once
// The custom folders dialog: the twelve folder names of the site creation form's archive and
// the switch that makes the archive use them instead of month folders.
#include "Form.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace archivectl {

class FieldValidation;

// Allowed characters of a custom folder name.
inline constexpr const char* kCustomFolderCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~'";

class frmBuckets : public platform::ui::Form {
    Q_OBJECT
public:
    frmBuckets();

    std::array<QLineEdit*, 12> txtFld;
    QCheckBox* chkBuckets;  // "Custom Folders"
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Leave check of txtFld(index); false keeps the focus.
    bool txtFld_Validate(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FieldValidation* validation_;
};

}  // namespace archivectl
