/*
 * Implements the page control: its face with text box, buttons and menu, the properties and
 * methods that scripts reach by name, and the saving of its settings. Construction starts the
 * library, builds the face, registers the script members and then sets up the shared objects and
 * defaults, in that order. Each control keeps its own folder and login, but the module state is
 * common to the page, so setters and menu handlers copy values there and the last writer wins.
 * Paths are checked before they are stored; a refused one shows a message and leaves the old
 * value.
 */
#include "Kestra.h"
#include "RuntimeErrorBox.h"

#include "ModuleState.h"

#include "MousePressFilter.h"
#include "ProgramFolder.h"
#include "ReleaseSharedObjects.h"
#include "WindowsFolders.h"

#include "CS.h"
#include "Forms.h"
#include "MessageBox.h"
#include "RegistryHelpers.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"
#include "cFTP.h"
#include "frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#if __has_include("ResetLogin.h")
#include "ResetLogin.h"
#define KESTRA_HAS_RESETLOGIN
#endif

namespace filemanager {

namespace {

// A message of the control's interface: critical icon, the program's title.
void controlMessage(const std::string& text) { platform::MsgBox(text, platform::vbCritical, kProgramTitle); }

// A message of the local path check, after the screen got its normal pointer back.
bool pathRefused(const std::string& text) {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    controlMessage(text);
    return false;
}

QPushButton* faceButton(QWidget* parent, const char* name, const char* caption, const char* tip, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    platform::ui::placeTwips(button, left, 420, 1020, 330);
    return button;
}

QWidget* shape(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    platform::ui::placeTwips(frame, left, top, width, height);
    return frame;
}

}  // namespace

KestraFace::KestraFace(Kestra& control) : control_(control) {
    setObjectName("Kestra");
    Shape1 = shape(this, "Shape1", 0, 0, 4680, 810);
    Shape2 = shape(this, "Shape2", 30, 30, 4620, 750);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setText("\u2630");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip("Function Menu");
    Image1->setCursor(Qt::PointingHandCursor);
    platform::ui::placeTwips(Image1, 90, 90, 300, 300);
    // Goes to the control rather than opening the menu here, so that the scrambler exists before a
    // menu entry is chosen.
    controlcommon::onMousePress(Image1, [this](Qt::MouseButton button) { control_.Image1_MouseDown(button); });
    txFile = new QLineEdit(this);
    txFile->setObjectName("txFile");
    platform::ui::placeTwips(txFile, 450, 90, 4140, 300);
    cmdBrowse = faceButton(this, "cmdBrowse", "Browse...",
                           "Get file or directory from your computer to upload to your website", 450);
    cmdUpload = faceButton(this, "cmdUpload", "&Upload", "Upload file or files from directory shown in textbox", 1530);
    cmdDnload = faceButton(this, "cmdDnload", "&Dn Del Rn",
                           "Download, Delete or Rename file(s) from this remote folder on your website", 2610);
    platform::ui::placeTwips(this, 0, 0, 4680, 810);

    mnuMenu = new QMenu("Functions", this);
    mnuMenu->setObjectName("mnuMenu");
    mnuSpace = mnuMenu->addAction("&Web Space");
    mnuSpace->setObjectName("mnuSpace");
    mnuReset = mnuMenu->addAction("&Reset Login Data");
    mnuReset->setObjectName("mnuReset");

    connect(cmdBrowse, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdBrowse_Click(); }));
    connect(cmdUpload, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdUpload_Click(); }));
    connect(cmdDnload, &QPushButton::clicked, this, platform::ui::guard([this] { control_.cmdDnload_Click(); }));
    connect(mnuSpace, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuSpace_Click(); }));
    connect(mnuReset, &QAction::triggered, this, platform::ui::guard([this] { control_.mnuReset_Click(); }));
}

// The library must be started before the session objects are created, and the face must exist
// before UserControl_InitProperties touches it. Initialize comes before InitProperties, as the
// second fills in folders of the state that the first has just prepared.
Kestra::Kestra() {
    StartFileManagerLibrary();
    face_ = new KestraFace(*this);
    using platform::Variant;
    // Script access runs through the same getters and setters as C++ callers, so the path checks
    // and the user-mode refusals apply to it too. The lambdas hold this, which ties the registered
    // members to the control's lifetime.
    addProperty("rdir", [this] { return Variant(rdir()); }, [this](const Variant& v) { rdir(v.toString()); });
    addProperty("vl", [this] { return Variant(static_cast<int>(vl())); },
                [this](const Variant& v) { vl(static_cast<std::int16_t>(v.toInt())); });
    addProperty("text", [this] { return Variant(text()); }, [this](const Variant& v) { text(v.toString()); });
    addProperty("userid", [this] { return Variant(userid()); }, [this](const Variant& v) { userid(v.toString()); });
    addProperty("password", [this] { return Variant(password()); },
                [this](const Variant& v) { password(v.toString()); });
    addProperty("sitename", [this] { return Variant(sitename()); },
                [this](const Variant& v) { sitename(v.toString()); });
    addProperty("cap", [this] { return Variant(static_cast<std::int64_t>(cap())); },
                [this](const Variant& v) { cap(static_cast<std::int32_t>(v.toInt())); });
    addProperty("filter", [this] { return Variant(filter()); }, [this](const Variant& v) { filter(v.toString()); });
    addMethod("ShowAbout", [this](platform::VariantArgs&) {
        ShowAbout();
        return Variant();
    });
    addMethod("fixselect", [this](platform::VariantArgs& args) {
        // A call with too few arguments gets the same False as every other call, instead of
        // reading past the list.
        if (args.size() < 2) return Variant(false);
        return Variant(fixselect(args[0].toObject(), args[1].toString()));
    });
    addLoadfunc();
    UserControl_Initialize();
    UserControl_InitProperties();
}

Kestra::~Kestra() {
    UserControl_Terminate();
    // face_ can be null by now, which the other methods also test for; deleting null does nothing.
    delete face_.data();
}

platform::Dispatch* Kestra::Create() { return new Kestra(); }

void* Kestra::queryInterface(const std::string& interfaceId) {
    // The cast is needed because the caller gets a bare void*: with more than one base class, the
    // ControlEvents part can lie at another address than the object itself, and the caller will
    // treat the pointer as exactly that interface.
    if (interfaceId == platform::kControlEvents) return static_cast<platform::ControlEvents*>(this);
    return ScriptableControl::queryInterface(interfaceId);
}

// A refused folder leaves rdir_ as it was and sends no change notice. The ".." test also hits
// harmless names: "notes..old" is refused just like "VL/../x".
void Kestra::rdir(const std::string& New_dir) {
    // Any "..", not only a whole segment: the control never leaves its site tree.
    if (New_dir.find("..") != std::string::npos) {
        controlMessage("Illegal Directory!\r\nCannot use '..' and relative directories.");
        return;
    }
    // A line break would end the folder early in every command and script built from it.
    if (platform::hasLineBreakOrNul(New_dir)) {
        controlMessage("Illegal Directory!\r\nCannot use line breaks in directories.");
        return;
    }
    rdir_ = New_dir;
    propertyChanged("rdir");
}

std::string Kestra::text() const { return face_ ? face_->txFile->text().toStdString() : std::string(); }

// On refusal the text box keeps its old content, gets the focus and is selected whole, so that
// typing replaces it.
void Kestra::text(const std::string& New_Text) {
    if (!checkLocalPath(New_Text)) {
        refuseTextEdit();
        return;
    }
    if (face_) face_->txFile->setText(QString::fromStdString(New_Text));
    propertyChanged("text");
}

void Kestra::refuseTextEdit() {
    if (!face_) return;
    face_->txFile->setFocus();
    face_->txFile->selectAll();
}

// The value can be read only outside user mode. On a running page the reader gets a message box
// and an empty string, so code that needs the login there must take it from elsewhere.
std::string Kestra::userid() {
    if (!userMode_) return userid_;
    controlMessage("You cannot view the userid!");
    return "";
}

void Kestra::userid(const std::string& New_userid) {
    userid_ = New_userid;
    // The login goes to the shared state as well, so setting it on one control changes it for the
    // whole page.
    moduleState().ftpUser = New_userid;
    propertyChanged("userid");
}

std::string Kestra::password() {
    if (!userMode_) return password_;
    controlMessage("You cannot view the password!");
    return "";
}

void Kestra::password(const std::string& New_password) {
    password_ = New_password;
    moduleState().ftpPassword = New_password;
    propertyChanged("password");
}

void Kestra::sitename(const std::string& New_sitename) {
    sitename_ = New_sitename;
    moduleState().siteText = New_sitename;
    propertyChanged("sitename");
}

// In user mode the limit is fixed: the call shows a message and keeps the old value, as filter
// does.
void Kestra::cap(std::int32_t New_cap) {
    if (userMode_) {
        controlMessage("You cannot change the Upload/Download capacity limit!");
        return;
    }
    cap_ = New_cap;
    propertyChanged("cap");
}

void Kestra::filter(const std::string& New_filter) {
    if (userMode_) {
        controlMessage("You cannot change the extention filter!");
        return;
    }
    filter_ = New_filter;
    propertyChanged("filter");
}

void Kestra::vl(std::int16_t New_vl) {
    vl_ = New_vl;
    // Shared by the page as well: the control that set vl last decides.
    moduleState().updateArchive = New_vl;
    propertyChanged("vl");
}

void Kestra::ShowAbout() {
    platform::ui::Forms::get<ftpclient::frmAbout>().showModal();
    platform::ui::Forms::unload<ftpclient::frmAbout>();
}

// Selects the entry of a script list box that equals s once the entry's leading blanks are
// removed. With the entries "  Algebra" and "  Biology" and s "Biology", ListIndex becomes 1;
// without a match it becomes -1, which clears the selection. s itself is not trimmed, so an s with
// a leading blank matches nothing. The result is False in every case and tells nothing about
// success.
bool Kestra::fixselect(const platform::ObjectRef& o, const std::string& s) {
    if (!o) return false;
    try {
        const std::int64_t count = o->get("ListCount").toInt();
        std::int64_t i = 0;
        for (; i < count; ++i) {
            platform::VariantArgs args{platform::Variant(i)};
            if (platform::trimLeft(o->call("List", args).toString()) == s) break;
        }
        o->put("ListIndex", platform::Variant(i < count ? i : std::int64_t{-1}));
    } catch (const std::exception&) {
        // A list that cannot be reached stays as it is.
    }
    return false;
}

void Kestra::RaiseEvent(const std::string& name) {
    // Recorded before the sink runs, so the event is kept when no sink is set or the sink throws.
    events_.push_back(name);
    // The sink may drop itself (a page that navigates away); a copy runs.
    if (Sink sink = eventSink_) sink(name);
}

std::vector<std::string> Kestra::eventNames() const {
    return {"clickBrowse", "clickUpload", "clickDnload", "clickUpdate"};
}

void Kestra::UserControl_Initialize() {
    ModuleState& state = moduleState();
    // The session belongs to the module state, so creating another control on the page replaces
    // the session and the CS object that earlier controls were using.
    state.ftpSession.reset();
    state.csObject = std::make_shared<ftpclient::CS>();
    state.programFolder = ftpclient::GetRegValueFolder(ftpclient::HKEY_LOCAL_MACHINE, controlcommon::kAppPathsKey, "");
    state.startFolder.clear();
    state.ftpSession = std::make_shared<ftpclient::cFTP>();
    // A new session starts in binary mode, which leaves file contents unchanged until a transfer
    // chooses otherwise.
    state.ftpSession->SetTransferBinary();
}

// Clears only this control's fields; a login that another control put into the module state stays
// there. The defaults must agree with the fallbacks in ReadProperties and WriteProperties.
void Kestra::UserControl_InitProperties() {
    rdir_.clear();
    userid_.clear();
    password_.clear();
    sitename_.clear();
    cap_ = 0;
    vl_ = 0;
    filter_ = "0";
    // The face keeps the container's background.
    if (face_) face_->setAutoFillBackground(false);

    // Runs after Initialize, which has already put a registry value into programFolder.
    controlcommon::setWindowsFolders(moduleState());
    controlcommon::setProgramFolder(moduleState());
}

// Fills the fields directly instead of calling the setters, so loading shows no message box, sends
// no change notice and leaves the module state alone. A missing key gives the default. The
// password is not in the bag and keeps its present value.
void Kestra::UserControl_ReadProperties(const PropertyBag& bag) {
    auto value = [&bag](const char* key, const std::string& fallback) {
        auto found = bag.find(key);
        return found == bag.end() ? fallback : found->second;
    };
    rdir_ = value("rdir", "");
    if (face_) face_->txFile->setText(QString::fromStdString(value("text", "")));
    userid_ = value("userid", "");
    sitename_ = value("sitename", "");
    cap_ = static_cast<std::int32_t>(platform::val(value("cap", "0")));
    vl_ = static_cast<std::int16_t>(platform::val(value("vl", "0")));
    filter_ = value("filter", "0");
}

void Kestra::UserControl_WriteProperties(PropertyBag& bag) const {
    // A value equal to its default is not stored; the password never is.
    auto store = [&bag](const char* key, const std::string& v, const std::string& fallback) {
        if (v != fallback) bag[key] = v;
    };
    // Each default here must equal the fallback in ReadProperties, because a skipped value comes
    // back only through it: a cap of 0 is not stored and reads back as 0, while 500 is stored as
    // "500".
    store("rdir", rdir_, "");
    store("text", text(), "");
    store("userid", userid_, "");
    store("sitename", sitename_, "");
    store("cap", std::to_string(cap_), "0");
    store("vl", std::to_string(vl_), "0");
    store("filter", filter_, "0");
}

void Kestra::UserControl_Terminate() {
    // The destructor calls this too, so the flag keeps an earlier call from releasing the shared
    // objects a second time.
    if (terminated_) return;
    terminated_ = true;
    controlcommon::releaseSharedObjects(moduleState());
}

// Tests the form of the path only, not whether it exists. The drive tests use a trimmed,
// lower-case copy: " C:\docs" passes, "1:\docs" and "docs" get the drive message, and "C:/docs"
// gets the separator message. The size tests come before each index, so a short text such as "c"
// is refused without reading past its end.
bool Kestra::checkLocalPath(const std::string& path) {
    std::string t = platform::trim(path);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The blank stands in for an empty path. It sorts below 'a', so an empty text is refused with
    // the drive message.
    const char d = t.empty() ? ' ' : t[0];
    const std::string badDrive =
        "Local Drive is invalid.\r\nTry something like '" + moduleState().programDrive + ":\\'.";
    if (d > 'z' || d < 'a') return pathRefused(badDrive);
    if (t.size() < 2 || t[1] != ':') return pathRefused(badDrive);
    if (t.size() < 3 || t[2] != '\\') return pathRefused("A directory separator, '\\' is required as the third character.");
    // Must come before the general wildcard test, which would refuse the asterisks of the one mask
    // that is allowed: "c:\docs\*.*" passes here, "c:\docs\*.txt" is refused below.
    if (path.find("*.*") != std::string::npos) return true;
    if (path.find_first_of("?*") != std::string::npos)
        return pathRefused("No wildcard masks except *.* are allowed.\r\nUse filenames and directories.");
    return true;
}

void Kestra::Image1_MouseDown(Qt::MouseButton button) {
    scrambler();  // created here when missing
    // Other mouse buttons end here, but they have already caused the scrambler to be created.
    if (button != Qt::LeftButton || !face_) return;
    face_->mnuMenu->popup(QCursor::pos());
}

void Kestra::mnuSpace_Click() {
    ModuleState& state = moduleState();
    // Set before showWebSpace because the shared state may still hold the folder of another
    // control that was used last.
    state.rdirText = rdir_;
    state.spaceStop = true;
    state.cancelFlag = false;
    showWebSpace();
}

void Kestra::mnuReset_Click() {
    // The subject is the one of this control's folder, not of the last operation's.
    moduleState().rdirText = rdir_;
#ifdef KESTRA_HAS_RESETLOGIN
    // Compiled only where ResetLogin.h can be found; elsewhere the click does no more than store
    // the folder.
    ResetLogin(false);
#endif
}

// Handlers whose work lives in files of their own; until those exist the buttons do nothing.
#ifndef KESTRA_HAS_BROWSE
void Kestra::cmdBrowse_Click() {}
#endif
#ifndef KESTRA_HAS_UPLOAD
// One macro covers these three bodies, so code that defines KESTRA_HAS_UPLOAD has to supply all of
// them or the program will not link.
void Kestra::cmdUpload_Click() {}
void Kestra::uploadOrOpenLocal() {}
void Kestra::showRemote() {}
#endif
#ifndef KESTRA_HAS_DNLOAD
void Kestra::cmdDnload_Click() {}
#endif
#ifndef KESTRA_HAS_WEBSPACE
void Kestra::showWebSpace() {}
#endif

}  // namespace filemanager
