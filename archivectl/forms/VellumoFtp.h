#pragma once
// The archive control: the teacher's entry into the system. Its face holds the picture
// that opens the function menu and the buttons Update, Generate and Create; its dispatch
// interface has the properties course and arch and the method loadfunc. A host creates it
// by class identifier, hosts its face and hands it the host object through loadfunc.
#include "PropertyBag.h"
#include "ScriptableControl.h"

#include <QWidget>

#include <string>

class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace archivectl {

inline constexpr const char* kVellumoFtpClassId = "{56C1C3D4-BCD8-42E3-9D88-A4FB1668E789}";
inline constexpr const char* kVellumoFtpProgId = "VellumoFtpO.VellumoFtp";

using controlcommon::PropertyBag;

class VellumoFtp;

// The control's face: what the host shows in its place.
class VellumoFtpFace : public QWidget {
    Q_OBJECT
public:
    explicit VellumoFtpFace(VellumoFtp& control);

    QLabel* Picture1;
    QPushButton* cmdUpdate;
    QPushButton* cmdGenPage;
    QPushButton* cmdCreate;
    QMenu* mnuMenu;
    QAction* mnuCopy;
    QAction* mnuMoveDown;
    QAction* mnuCopyUp;
    QAction* mnuDelDir;
    QAction* mnuAbout;

private:
    VellumoFtp& control_;
};

// loadfunc, the face, the safety answers and changedProperties() come from ScriptableControl.
class VellumoFtp : public controlcommon::ScriptableControl<VellumoFtpFace> {
public:
    // Runs the library's start-up once, then Initialize and InitProperties (a new instance);
    // a host that keeps stored properties calls ReadProperties afterwards.
    VellumoFtp();
    ~VellumoFtp() override;

    static platform::Dispatch* Create();

    // The properties, as the dispatch interface offers them.
    std::string course();
    void course(const std::string& New_course);
    std::string arch();
    void arch(const std::string& New_archive);

    // Start-up steps of an instance and the saving of its properties.
    void Initialize();
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // Closes the connection and releases the shared objects; never throws.
    void Terminate();

    // The handlers of the face.
    void cmdCreate_Click();
    void cmdGenPage_Click();
    void cmdUpdate_Click();
    // A mouse button pressed on the picture; only the left one pops up the menu.
    void Picture1_MouseDown(Qt::MouseButton button);
    void mnuCopy_Click();
    void mnuMoveDown_Click();
    void mnuCopyUp_Click();
    void mnuDelDir_Click();
    void mnuAbout_Click();

private:
    bool usable();
    void applyAmbientBackColor();
    void showMaintenanceWizard(std::int16_t operation, std::int16_t move);

    std::string course_;
    std::string arch_;
    bool terminated_ = false;
};

// The program folder from the App Paths entry ("" when missing) and, when that is empty,
// the current folder; sets programFolder and programDrive.
void SetProgramFolder();

}  // namespace archivectl
