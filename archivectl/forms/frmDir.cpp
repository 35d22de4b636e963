/*
 * Lets the user pick a local folder, or make a new one, in two modal windows. frmDir opens at the
 * folder stored for the current subject, keeps its folder list in step with its drive list, and
 * hides on OK so that the caller can still read Dir1's path. The static newDirPath links the two
 * windows: frmDir must fill it before frmNewDir is shown, and frmNewDir extends it by the typed
 * name, creates that folder and moves a loaded frmDir into it.
 */
#include "frmDir.h"
#include "RuntimeErrorBox.h"

#include "DriveList.h"
#include "FieldValidation.h"
#include "FileSystemObject.h"
#include "FolderList.h"
#include "Forms.h"
#include "ListHelpers.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "SettingsStore.h"
#include "TrailingBackslash.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace archivectl {

namespace {

using platform::ui::placeTwips;

// resizeEvent applies these minimum twips before it lays anything out, so that the sizes it finds
// by subtraction stay positive: at 5985 with a button of 1125, Dir1 gets 5985 - 1125 - 800 = 4060.
constexpr int kMinWidth = 5985;
constexpr int kMinHeight = 3600;
// Handed to ValidName for the new folder's name. The set has no slash, backslash or colon, which
// would turn a single name into a path.
const char* const kNewDirCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~() .'";

// Adds the colon and backslash itself, so programDrive must hold the bare letter; an empty one
// gives "C:\".
std::string programDriveRoot() {
    const std::string drive = moduleState().programDrive.empty() ? "C" : moduleState().programDrive;
    return drive + ":\\";
}

// The process's folder; the program drive's root when that folder has been deleted meanwhile.
std::string currentFolder() {
    // With an error_code, current_path reports a failure instead of throwing, which is what lets
    // the fallback below work.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? programDriveRoot() : platform::windowsPath(current.string());
}

}  // namespace

std::string frmDir::newDirPath;

frmDir::frmDir() : Form("frmDir") {
    setCaption("Get Directory");
    setClientSizeTwips(5865, 3195);
    Dir1 = new platform::ui::FolderList("Dir1", this);
    placeTwips(Dir1, 255, 195, 3600, 2340);
    Drive1 = new platform::ui::DriveList("Drive1", this);
    placeTwips(Drive1, 270, 2670, 3615, 315);
    cmdNewDir = new QPushButton("&New Dir", this);
    placeTwips(cmdNewDir, 4185, 165, 1125, 435);
    cmdCancel = new QPushButton("&Cancel", this);
    placeTwips(cmdCancel, 4185, 2025, 1125, 435);
    cmdOK = new QPushButton("&OK", this);
    placeTwips(cmdOK, 4185, 2565, 1125, 435);
    Image1 = new QLabel(this);
    placeTwips(Image1, 4320, 780, 900, 900);
    setCancelButton(cmdCancel);
    Drive1->onChange([this] {
        // Noted before the switch, so that a drive that cannot be read puts the list back where it
        // was. If that fails as well, the error is dropped and the window stays usable for another
        // choice.
        const QString noted = Dir1->path();
        try {
            Dir1->setPath(Drive1->drive());
        } catch (const std::exception&) {
            try {
                Dir1->setPath(noted);
            } catch (const std::exception&) {
            }
        }
    });
    connect(cmdNewDir, &QPushButton::clicked, this, platform::ui::guard([this] { cmdNewDir_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCancel_Click(); }));
}

// A failed read and a missing setting both leave folder empty and open the process's folder. A
// stored folder that no longer exists opens the program drive's root; since cmdOK_Click stores it
// with a trailing backslash, forceMyDir then shows no message.
void frmDir::formLoad() {
    std::string folder;
    try {
        folder = ReadSetting(moduleState().currentSubject, "lldir");
    } catch (const std::exception&) {
    }
    if (folder.empty())
        openAt(currentFolder());
    else
        openAt(forceMyDir(folder) ? folder : programDriveRoot());
}

// Drive list first, then the folder list; a drive that is not available opens the program
// drive's root instead.
void frmDir::openAt(const std::string& folder) {
    std::string target = folder;
    // The first round tries the wanted folder. Error 68 swaps in the program drive's root for the
    // second round, and the limit of two ends the loop if that drive fails too. Other errors leave
    // the lists as they stand.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Drive1->setDrive(QString::fromStdString(target));
            Dir1->setPath(QString::fromStdString(target));
            return;
        } catch (const platform::RuntimeError& e) {
            if (e.number() != 68) return;
            target = programDriveRoot();
        } catch (const std::exception&) {
            return;
        }
    }
}

bool frmDir::forceMyDir(const std::string& path) {
    if (platform::FileSystemObject::FileExists(path) || platform::FileSystemObject::FolderExists(path)) return true;
    // An hourglass set by a caller would otherwise stay over the message box.
    platform::ui::setMousePointer(platform::ui::vbDefault);
    if (path.empty() || path.back() != '\\')
        platform::MsgBox("The file: '" + path + "' doesn't exist on the local computer.", platform::vbCritical,
                         "Bad File Name");
    return false;
}

void frmDir::cmdNewDir_Click() {
    // Must come before showModal: frmNewDir shows this path when it loads and appends the typed
    // name to it on OK.
    newDirPath = controlcommon::withTrailingBackslash(Dir1->path().toStdString());
    platform::ui::Forms::get<frmNewDir>().showModal();
}

void frmDir::cmdOK_Click() {
    // Remembered per stored subject; a site typed into the wizard has none.
    const std::string& subject = moduleState().currentSubject;
    if (!subject.empty() && moduleState().typedSite.empty())
        WriteSetting(subject, "lldir", controlcommon::withTrailingBackslash(Dir1->path().toStdString()));
    // Hides and does not unload, because frmFunctions reads Dir1's path after the modal call
    // returns and then unloads the form itself.
    hide();
}

void frmDir::cmdCancel_Click() { unload(); }

void frmDir::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    using namespace platform::ui;
    if (widthTwips() < kMinWidth) setWidthTwips(kMinWidth);
    if (heightTwips() < kMinHeight) setHeightTwips(kMinHeight);
    // Read again after the two minimum checks, so that the layout uses the corrected size.
    const int width = widthTwips();
    const int height = heightTwips();
    for (QPushButton* b : {cmdNewDir, cmdCancel, cmdOK}) setLeftTwips(b, width - platform::ui::widthTwips(b) - 350);
    setLeftTwips(Image1, width - platform::ui::widthTwips(Image1) - 500);
    platform::ui::setWidthTwips(Dir1, width - platform::ui::widthTwips(cmdOK) - 800);
    platform::ui::setWidthTwips(Drive1, width - platform::ui::widthTwips(cmdOK) - 800);
    platform::ui::setHeightTwips(Dir1, height - 1200);
    // Needs the new height of Dir1, so it comes last: at a height of 3600 Dir1 gets 2400, and with
    // its top at 195 the drive list lands at 195 + 2400 + 100 = 2695.
    setTopTwips(Drive1, topTwips(Dir1) + platform::ui::heightTwips(Dir1) + 100);
}

frmNewDir::frmNewDir() : Form("frmNewDir") {
    setCaption("New Directory");
    setClientSizeTwips(4680, 2310);
    lblPath = new QLabel(this);
    placeTwips(lblPath, 225, 195, 4275, 285);
    Label1 = new QLabel("Directory Name:", this);
    placeTwips(Label1, 225, 720, 3690, 285);
    txtDirName = new QLineEdit(this);
    txtDirName->setObjectName("txtDirName");
    placeTwips(txtDirName, 225, 990, 4275, 315);
    cmdCancel = new QPushButton("&Cancel", this);
    placeTwips(cmdCancel, 2130, 1725, 1125, 435);
    cmdOK = new QPushButton("&OK", this);
    placeTwips(cmdOK, 3375, 1725, 1125, 435);
    setCancelButton(cmdCancel);
    auto* validation = new FieldValidation(this);
    validation->add(txtDirName, [this] { return txtDirName_Validate(); });
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this, validation] {
        if (!validation->refused()) cmdOK_Click();
    }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { unload(); }));
}

void frmNewDir::formLoad() { lblPath->setText(QString::fromStdString(frmDir::newDirPath)); }

bool frmNewDir::txtDirName_Validate() {
    if (ValidName(txtDirName->text().toStdString(), kNewDirCharacters)) return true;
    platform::MsgBox("Bad Data.\r\nPlease check your data for valid characters.", platform::vbCritical,
                     "Input Text Validation");
    return false;
}

// Makes the folder inside the folder frmDir shows and moves frmDir into it; the process's
// current folder is never changed.
void frmNewDir::cmdOK_Click() {
    // Checks the name once more, so that a direct call cannot get past the field validation.
    if (!txtDirName_Validate()) return;
    frmDir::newDirPath = controlcommon::withTrailingBackslash(frmDir::newDirPath + txtDirName->text().toStdString());
    platform::FileSystemObject::CreateFolder(frmDir::newDirPath);
    // The folder exists by now, so a failure to show it in frmDir is dropped and the window still
    // closes.
    try {
        if (platform::ui::Forms::isLoaded<frmDir>())
            platform::ui::Forms::get<frmDir>().Dir1->setPath(QString::fromStdString(frmDir::newDirPath));
    } catch (const std::exception&) {
    }
    unload();
}

}  // namespace archivectl
