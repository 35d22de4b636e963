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

#include "CS.h"
#include "Environment.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "RegistryHelpers.h"
#include "Twips.h"
#include "cFTP.h"
#include "frmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>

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

// The host path of the current folder as a Windows folder with its trailing "\".
std::string currentFolder() {
    std::error_code error;
    std::string folder = platform::windowsPath(std::filesystem::current_path(error).string());
    if (folder.empty() || folder.back() != '\\') folder += "\\";
    return folder;
}

}  // namespace

void SetProgramFolder() {
    ModuleState& state = moduleState();
    state.programFolder = ftpclient::GetRegValueFolder(ftpclient::HKEY_LOCAL_MACHINE, kAppPathsKey, "");
    if (!state.programFolder.empty()) {
        state.programDrive = state.programFolder.substr(0, 1);
    } else {
        state.programFolder = currentFolder();
        state.programDrive = state.windowsDrive;
    }
}

VellumoFtpFace::VellumoFtpFace(VellumoFtp& control) : control_(control) {
    setObjectName("VellumoFtp");
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(functionMenuPicture());
    Picture1->setToolTip("Function Menu");
    Picture1->setCursor(Qt::PointingHandCursor);
    platform::ui::placeTwips(Picture1, 0, 120, 360, 360);
    Picture1->installEventFilter(this);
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

bool VellumoFtpFace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        control_.Picture1_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

VellumoFtp::VellumoFtp() {
    StartArchiveLibrary();
    face_ = new VellumoFtpFace(*this);
    addProperty("course", [this] { return platform::Variant(course()); },
                [this](const platform::Variant& v) { course(v.toString()); });
    addProperty("arch", [this] { return platform::Variant(arch()); },
                [this](const platform::Variant& v) { arch(v.toString()); });
    addMethod("loadfunc", [this](platform::VariantArgs& args) {
        return platform::Variant(static_cast<std::int64_t>(loadfunc(args.empty() ? nullptr : args[0].toObject())));
    });
    Initialize();
    InitProperties();
}

VellumoFtp::~VellumoFtp() {
    Terminate();
    delete face_.data();
}

platform::Dispatch* VellumoFtp::Create() { return new VellumoFtp(); }

void* VellumoFtp::queryInterface(const std::string& interfaceId) {
    if (interfaceId == platform::kIObjectSafety) return static_cast<platform::ObjectSafety*>(&safety_);
    if (interfaceId == platform::ui::kControlFace) return static_cast<platform::ui::ControlFace*>(this);
    return DispatchObject::queryInterface(interfaceId);
}

std::string VellumoFtp::course() {
    moduleState().courseName = course_;
    return course_;
}

void VellumoFtp::course(const std::string& New_course) {
    course_ = New_course;
    moduleState().courseName = New_course;
    changed_.push_back("course");
}

std::string VellumoFtp::arch() {
    moduleState().archName = arch_;
    return arch_;
}

void VellumoFtp::arch(const std::string& New_archive) {
    arch_ = New_archive;
    moduleState().archName = New_archive;
    changed_.push_back("archive");
}

long VellumoFtp::loadfunc(const platform::ObjectRef& f) { return ftpclient::loadfunc(f); }

void VellumoFtp::Initialize() {
    ModuleState& state = moduleState();
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
    state.windowsFolder = platform::windowsFolder();
    if (state.windowsFolder.empty() || state.windowsFolder.back() != '\\') state.windowsFolder += "\\";
    state.windowsDrive = state.windowsFolder.substr(0, 1);
    // Every start, not only a new instance: a stored instance needs the drive as much.
    SetProgramFolder();

    state.browserPath = state.windowsDrive + ":\\program files\\internet explorer\\iexplore.exe";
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
    ModuleState& state = moduleState();
    try {
        if (state.ftpSession) state.ftpSession->CloseConnection();
    } catch (const std::exception&) {
    }
    state.ftpSession.reset();
    state.cryptObject.reset();
    state.csObject.reset();
}

bool VellumoFtp::usable() {
    ModuleState& state = moduleState();
    if (state.controlDisabled) return false;
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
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
