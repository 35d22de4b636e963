#include "frmSpace.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "RuntimeErrorBox.h"

#include "MessageBox.h"
#include "MessageLoop.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"
#include "cFTP.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <vector>

namespace filemanager {

namespace {

using platform::ui::placeTwips;

enum Level { kSite, kVL, kCourse, kArchive, kMonth, kLevels };

// Reconnections of one folder's walk before it counts as a folder that cannot be entered.
constexpr int kMaxRetries = 2;

bool beginsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::string childPath(const std::string& path, const std::string& name) {
    return path + (!path.empty() && path.back() == '/' ? "" : "/") + name;
}

std::string oneDecimal(double value) {
    const long long tenths = std::llround(value * 10);
    return platform::formatGrouped(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string WebSpaceText(double bytes) {
    if (bytes >= 100000) return oneDecimal(bytes / 1000000) + " MB  ";
    return oneDecimal(bytes / 1000) + " KB  ";
}

frmSpace::frmSpace() : Form("frmSpace") {
    setCaption("Web Space");
    setClientSizeTwips(4200, 3000);
    FrSpace = new QGroupBox("Web Space Stats", this);
    FrSpace->setObjectName("FrSpace");
    placeTwips(FrSpace, 120, 60, 3960, 2250);
    auto row = [this](const char* box, const char* caption, const char* label, int top, QCheckBox*& check,
                      QLabel*& size) {
        check = new QCheckBox(caption, FrSpace);
        check->setObjectName(box);
        placeTwips(check, 120, top, 1900, 300);
        size = new QLabel(FrSpace);
        size->setObjectName(label);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(size, 2040, top, 1800, 300);
    };
    row("chkSite", "&Site", "lblSite", 300, chkSite, lblSite);
    row("chkVL", "&Vellumo", "lblVL", 675, chkVL, lblVL);
    row("chkCourse", "&Course", "lblCourse", 1050, chkCourse, lblCourse);
    row("chkArchive", "&Archive", "lblArchive", 1425, chkArchive, lblArchive);
    row("chkMonth", "&Month", "lblMonth", 1800, chkMonth, lblMonth);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    placeTwips(cmdOK, 1560, 2460, 1200, 375);
    cmdCancel = new QPushButton("E&xit", this);
    cmdCancel->setObjectName("cmdCancel");
    placeTwips(cmdCancel, 2880, 2460, 1200, 375);
    imglock = new QLabel(QString::fromUtf8("\U0001F512"), this);
    imglock->setObjectName("imglock");
    placeTwips(imglock, 120, 2520, 240, 240);
    imglock->hide();
    connect(cmdOK, &QPushButton::clicked, this, [this] { platform::ui::guarded([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { platform::ui::guarded([this] { cmdCancel_Click(); }); });
}

void frmSpace::formLoad() {
    const ModuleState& state = moduleState();
    chkCourse->setText(QString::fromStdString(state.currentSubject));
    chkArchive->setText(QString::fromStdString(state.currentArchive));
    const std::size_t slash = state.rdirText.rfind('/');
    chkMonth->setText(QString::fromStdString(slash == std::string::npos ? "" : state.rdirText.substr(slash + 1)));
    if (state.ftpSession) imglock->setVisible(state.ftpSession->secure());
}

void frmSpace::pointers(bool busy) {
    platform::ui::setMousePointer(busy ? platform::ui::vbHourglass : platform::ui::vbDefault);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

std::string frmSpace::folderOf(int level) const {
    const ModuleState& state = moduleState();
    const std::string course = state.remoteRoot + "/" + state.currentSubject;
    const std::string archive = course + "/" + state.currentArchive;
    switch (level) {
        case kSite: return state.startFolder;
        case kVL: return state.remoteRoot;
        case kCourse: return course;
        case kArchive: return archive;
        default: return archive + "/" + chkMonth->text().toStdString();
    }
}

void frmSpace::cmdOK_Click() {
    ModuleState& state = moduleState();
    QPointer<frmSpace> self(this);
    QLabel* const labels[kLevels] = {lblSite, lblVL, lblCourse, lblArchive, lblMonth};
    QCheckBox* const boxes[kLevels] = {chkSite, chkVL, chkCourse, chkArchive, chkMonth};
    for (QLabel* label : labels) label->clear();
    if (!beginsWith(state.remoteRoot, state.startFolder))
        state.remoteRoot = platform::replaceAll(state.startFolder + state.remoteRoot, "//", "/");
    pointers(true);
    for (std::int64_t& size : sizes_) size = 0;
    state.spaceStop = false;
    for (int level = 0; level < kLevels; ++level) {
        if (!boxes[level]->isChecked()) continue;
        // A walk over an enclosing level has already measured the levels inside it.
        if (sizes_[level] == 0) {
            const double size = getWSize(folderOf(level));
            if (!self) return;
            sizes_[level] = std::llround(size);
        }
        labels[level]->setText(QString::fromStdString(WebSpaceText(static_cast<double>(sizes_[level]))));
        labels[level]->repaint();
        if (state.spaceStop) return;
    }
    pointers(false);
    state.spaceStop = true;
}

void frmSpace::recordLevel(const std::string& path, std::int64_t total) {
    for (int level = kVL; level < kLevels; ++level)
        if (path == folderOf(level)) sizes_[level] = total;
}

void frmSpace::badDirectory() {
    pointers(false);
    platform::MsgBox("Bad Directory.", platform::vbCritical, "Error");
    unload();
}

double frmSpace::getWSize(const std::string& path) {
    ModuleState& state = moduleState();
    QPointer<frmSpace> self(this);
    platform::doEvents();
    if (!self || state.spaceStop) return 0;
    pointers(true);
    int retries = 0;
    for (;;) {
        try {
            if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) {
                CheckConnection();
                ++retries;
            }
            if (!self) return 0;
            ftpclient::cFTP& ftp = *state.ftpSession;
            ftp.SetFTPDirectory(path);
            if (ftp.GetFTPDirectory() != path) {
                badDirectory();
                return 0;
            }
            // The entries are copied: the walk into a subfolder replaces the session's list.
            std::vector<ftpclient::cDirList::Entry> entries;
            if (const std::shared_ptr<ftpclient::cDirList> listing = ftp.GetDirectoryListing("*"))
                entries.assign(listing->begin(), listing->end());
            std::int64_t total = 0;
            for (const ftpclient::cDirList::Entry& entry : entries) {
                if (!entry || entry->Filename == "." || entry->Filename == "..") continue;
                if (entry->Directory) {
                    const double below = getWSize(childPath(path, entry->Filename));
                    if (!self || state.spaceStop) return 0;
                    total += std::llround(below);
                } else {
                    if (state.spaceStop) return 0;
                    if (entry->FileSize > 0) total += entry->FileSize;
                }
            }
            recordLevel(path, total);
            return static_cast<double>(total);
        } catch (const std::exception&) {
            if (!self) return 0;
            const bool connected = state.ftpSession && !state.ftpSession->GetFTPDirectory().empty();
            if (connected) return 0;
            if (retries >= kMaxRetries) {
                badDirectory();
                return 0;
            }
            pointers(true);
            CheckConnection();
            ++retries;
            if (!self) return 0;
        }
    }
}

void frmSpace::cmdCancel_Click() {
    ModuleState& state = moduleState();
    pointers(false);
    if (state.spaceStop) {
        state.spaceStop = false;
        unload();
    } else {
        state.spaceStop = true;
    }
}

bool frmSpace::queryUnload(UnloadMode) {
    pointers(false);
    moduleState().spaceStop = true;
    return true;
}

}  // namespace filemanager
