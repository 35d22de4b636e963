#pragma once
// The teacher's typing on the site creation form for a new archive: school "Central",
// department "sci", subject "math 101" (MATH_101), archive "Fall Term" (fall_term),
// instructor "Mr. Ray", November 2006 to February 2007, on the given FTP site and web address.
#include "ListCombo.h"
#include "frmCreate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <utility>

namespace archivectl::test {

inline void typeNewArchive(frmCreate& form, const std::string& ftpSite, const std::string& user,
                           const std::string& password, const std::string& webAddress) {
    form.txtTid->setText("Central");
    form.txtDept->setText("sci");
    form.cbDir->setText("math 101");
    form.cbDir_Validate();
    form.cbarch->setText("Fall Term");
    form.cbarch_Validate();
    form.txtInstr->setText("Mr. Ray");
    for (auto [list, text] : {std::pair{form.cbStartMonth, "November"}, {form.cbStartYear, "2006"},
                              {form.cbEndMonth, "February"}, {form.cbEndYear, "2007"}})
        list->setListIndex(list->findText(text));
    form.txtFtp->setText(QString::fromStdString(ftpSite));
    form.txtUserid->setText(QString::fromStdString(user));
    form.txtPwd->setText(QString::fromStdString(password));
    form.txtBurl->setText(QString::fromStdString(webAddress));
}

}  // namespace archivectl::test
