#pragma once
// The web space report "Web Space": the teacher ticks the levels (the site, its VL root, the
// subject, the archive, the control's folder) and OK walks the remote trees and shows what
// each takes on the server. Exit stops a running walk, or closes the window when none runs.
#include "Form.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace filemanager {

class frmSpace : public platform::ui::Form {
    Q_OBJECT
public:
    frmSpace();

    QGroupBox* FrSpace;
    QCheckBox* chkSite;
    QCheckBox* chkVL;
    QCheckBox* chkCourse;
    QCheckBox* chkArchive;
    QCheckBox* chkMonth;
    QLabel* lblSite;
    QLabel* lblVL;
    QLabel* lblCourse;
    QLabel* lblArchive;
    QLabel* lblMonth;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imglock;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Bytes below the remote folder; 0 when the walk was stopped or the folder could not be
    // entered (the window is then closed after "Bad Directory.").
    double getWSize(const std::string& path);

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;

private:
    void badDirectory();
    void recordLevel(const std::string& path, std::int64_t total);
    void pointers(bool busy);
    std::string folderOf(int level) const;

    // Bytes of the five levels during one OK, in the order Site, VL, Course, Archive, Month.
    std::int64_t sizes_[5] = {};
};

// A size as the report shows it: "0.1 MB  " from 100000 bytes on, else "99.9 KB  ".
std::string WebSpaceText(double bytes);

}  // namespace filemanager
