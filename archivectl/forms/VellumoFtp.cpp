#include "VellumoFtp.h"
#include "RuntimeErrorBox.h"
#include "ArchiveLibrary.h"
#include "Pictures.h"
#include "frmCreate.h"
#include "frmViewer.h"
#ifdef ARCHIVECTL_HAS_WIZARD
#include "frmFunctions.h"
#endif

#include "ModuleState.h"
#include "SettingsStore.h"

#include "MousePressFilter.h"
#include "ProgramFolder.h"
#include "ReleaseSharedObjects.h"
#include "WindowsFolders.h"

#include "CS.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Twips.h"
#include "cFTP.h"
#include "frmAbout.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace archivectl {

namespace {

const char* const kBrowserUnknown = "You require an entry in mv.ini listing the path of Internet Explorer.";
// The browser program that the program folder carries, where no Internet Explorer is known.
const char* const kOwnBrowserProgram = "vbrowser";

QPushButton* pictureButton(QWidget* parent, const char* name, ControlButton picture, int left) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(buttonPicture(picture)));
    button->setIconSize(QSize(64, 36));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    platform::ui::placeTwips(button, left, 0, 1020, 600);
    return button;
}

}  // namespace

void SetProgramFolder() { controlcommon::setProgramFolder(moduleState()); }

VellumoFtpFace::VellumoFtpFace(VellumoFtp& control) : control_(control) {
    setObjectName("VellumoFtp");
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(functionMenuPicture());
    Picture1->setToolTip("Function Menu");
    Picture1->setCursor(Qt::PointingHandCursor);
    platform::ui::placeTwips(Picture1, 0, 120, 360, 360);
    controlcommon::onMousePress(Picture1, [this](Qt::MouseButton button) { control_.Picture1_MouseDown(button); });
    cmdUpdate = pictureButton(this, "cmdUpdate", ControlButton::Update, 420);
    cmdGenPage = pictureButton(this, "cmdGenPage", ControlButton::Generate, 1500);
    cmdCreate = pictureButton(this, "cmdCreate", ControlButton::Create, 2580);
    platform::ui::placeTwips(this, 0, 0, 3600, 600);

    mnuMenu = new QMenu("Function Menu", this);
    mnuMenu->setObjectName("mnuMenu");
    auto entry = [this](const char* name, const char* caption) {
        QAction* action = mnuMenu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    mnuCopy = entry("mnuCopy", "Copy Dow&n...");
    mnuMenu->addSeparator();
    mnuMoveDown = entry("mnuMoveDown", "&Move Down...");
    mnuMenu->addSeparator();
    mnuCopyUp = entry("mnuCopyUp", "Copy &Up...");
    mnuMenu->addSeparator();
    mnuDelDir = entry("mnuDelDir", "&Delete Dir...");
    mnuMenu->addSeparator();
    mnuAbout = entry("mnuAbout", "&About...");

    connect(cmdUpdate, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdUpdate_Click(); }));
    connect(cmdGenPage, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdGenPage_Click(); }));
    connect(cmdCreate, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdCreate_Click(); }));
    connect(mnuCopy, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuCopy_Click(); }));
    connect(mnuMoveDown, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuMoveDown_Click(); }));
    connect(mnuCopyUp, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuCopyUp_Click(); }));
    connect(mnuDelDir, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuDelDir_Click(); }));
    connect(mnuAbout, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuAbout_Click(); }));
}

VellumoFtp::VellumoFtp() {
    StartArchiveLibrary();
    face_ = new VellumoFtpFace(*this);
    addProperty("course", [this] { return platform::Variant(course()); },
                [this](const platform::Variant& v) { course(v.toString()); });
    addProperty("arch", [this] { return platform::Variant(arch()); },
                [this](const platform::Variant& v) { arch(v.toString()); });
    addLoadfunc();
    Initialize();
    InitProperties();
}

VellumoFtp::~VellumoFtp() {
    Terminate();
    delete face_.data();
}

platform::Dispatch* VellumoFtp::Create() { return new VellumoFtp(); }

std::string VellumoFtp::course() {
    moduleState().courseName = course_;
    return course_;
}

void VellumoFtp::course(const std::string& New_course) {
    course_ = New_course;
    moduleState().courseName = New_course;
    propertyChanged("course");
}

std::string VellumoFtp::arch() {
    moduleState().archName = arch_;
    return arch_;
}

void VellumoFtp::arch(const std::string& New_archive) {
    arch_ = New_archive;
    moduleState().archName = New_archive;
    propertyChanged("archive");
}

void VellumoFtp::Initialize() {
    ModuleState& state = moduleState();
    scrambler();  // created here when missing
    controlcommon::setWindowsFolders(state);
    // Every start, not only a new instance: a stored instance needs the drive as much.
    SetProgramFolder();

    if (platform::FileSystemObject::FileExists(state.browserPath)) return;
    if (std::optional<std::string> entry = ReadBrowserPath()) {
        state.browserPath = *entry;
        return;
    }
    const std::string own = state.programFolder + kOwnBrowserProgram;
    if (platform::FileSystemObject::FileExists(own)) {
        state.browserPath = own;
        return;
    }
    platform::MsgBox(kBrowserUnknown, platform::vbCritical, "Internet Explorer Path Unknown");
    state.controlDisabled = true;
}

void VellumoFtp::InitProperties() {
    course_.clear();
    arch_.clear();
    moduleState().courseName.clear();
    moduleState().archName.clear();
    applyAmbientBackColor();
}

void VellumoFtp::ReadProperties(const PropertyBag& bag) {
    auto value = [&bag](const char* key) {
        auto found = bag.find(key);
        return found == bag.end() ? std::string() : found->second;
    };
    course_ = value("course");
    arch_ = value("arch");
    moduleState().courseName = course_;
    moduleState().archName = arch_;
    applyAmbientBackColor();
}

void VellumoFtp::WriteProperties(PropertyBag& bag) const {
    // Empty is the default and is not written.
    if (!course_.empty()) bag["course"] = course_;
    if (!arch_.empty()) bag["arch"] = arch_;
}

void VellumoFtp::applyAmbientBackColor() {
    // The face and the picture take the container's background.
    if (!face_) return;
    face_->setAutoFillBackground(false);
    face_->Picture1->setAutoFillBackground(false);
}

void VellumoFtp::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    controlcommon::releaseSharedObjects(moduleState());
}

bool VellumoFtp::usable() {
    ModuleState& state = moduleState();
    if (state.controlDisabled) return false;
    scrambler();  // created here when missing
    return true;
}

void VellumoFtp::cmdCreate_Click() {
    if (!usable()) return;
    moduleState().fullInit = true;
    moduleState().createMode = 0;
    platform::ui::Forms::get<frmCreate>().showModal();
}

void VellumoFtp::cmdGenPage_Click() {
    if (!usable()) return;
    moduleState().fullInit = true;
    moduleState().createMode = 2;
    platform::ui::Forms::get<frmCreate>().showModal();
}

void VellumoFtp::cmdUpdate_Click() {
    if (!usable()) return;
    ModuleState& state = moduleState();
    // Before the viewer is touched: its load reads the mode.
    state.updateMode = true;
    try {
        frmViewer& viewer = platform::ui::Forms::get<frmViewer>();
        for (QWidget* button : {static_cast<QWidget*>(viewer.cmdMainM), static_cast<QWidget*>(viewer.cmdArchM),
                                static_cast<QWidget*>(viewer.cmdArch), static_cast<QWidget*>(viewer.cmdUpdate)})
            button->setVisible(false);
        viewer.showModal();
    } catch (const std::exception&) {
    }
    // Also after a failure, so that a later preview does not start in update mode.
    state.updateMode = false;
}

void VellumoFtp::Picture1_MouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton || !usable()) return;
    moduleState().fullInit = false;
    face_->mnuMenu->popup(face_->Picture1->mapToGlobal(QPoint(0, face_->Picture1->height())));
}

void VellumoFtp::showMaintenanceWizard(std::int16_t operation, std::int16_t move) {
    moduleState().maintOperation = operation;
    moduleState().moveFlag = move;
#ifdef ARCHIVECTL_HAS_WIZARD
    platform::ui::Forms::get<frmFunctions>().showModal();
#endif
}

void VellumoFtp::mnuCopy_Click() { showMaintenanceWizard(0, 0); }
void VellumoFtp::mnuMoveDown_Click() { showMaintenanceWizard(0, 1); }
void VellumoFtp::mnuCopyUp_Click() { showMaintenanceWizard(2, 0); }
void VellumoFtp::mnuDelDir_Click() { showMaintenanceWizard(1, 0); }

void VellumoFtp::mnuAbout_Click() {
    platform::ui::Forms::get<ftpclient::frmAbout>().showModal();
    platform::ui::Forms::unload<ftpclient::frmAbout>();
}

}  // namespace archivectl
