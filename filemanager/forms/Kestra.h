#pragma once
// The file-manager control: one per month or custom folder of an update page. Its face
// holds the text box of the local file or folder, the buttons Browse, Upload and Dn Del Rn
// and the picture that opens the function menu; its dispatch interface has the properties
// rdir, text, userid, password, sitename, cap, filter and vl and the methods ShowAbout,
// fixselect and loadfunc. A page creates it by class identifier; every control of a page
// shares the library's module state.
#include "HostKeyQuestion.h"
#include "PropertyBag.h"
#include "ScriptableControl.h"

#include "ControlEvents.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace filemanager {

inline constexpr const char* kKestraClassId = "{53914959-DE99-46BC-8D09-372E40716132}";
inline constexpr const char* kKestraProgId = "MVKestrin.Kestra";
inline constexpr const char* kKestraInterfaceId = "{98EBD72A-A84E-47F2-A9F6-42910BD8A77C}";
inline constexpr const char* kKestraEventsId = "{34405522-9F69-49B1-9041-CE393885ACAC}";

using controlcommon::PropertyBag;

class Kestra;

// The control's face: what the host shows in its place.
class KestraFace : public QWidget {
    Q_OBJECT
public:
    explicit KestraFace(Kestra& control);

    QLineEdit* txFile;
    QPushButton* cmdBrowse;
    QPushButton* cmdUpload;
    QPushButton* cmdDnload;
    QLabel* Image1;
    QWidget* Shape1;
    QWidget* Shape2;
    QMenu* mnuMenu;
    QAction* mnuSpace;
    QAction* mnuReset;

private:
    Kestra& control_;
};

// loadfunc, the face, the safety answers and changedProperties() come from ScriptableControl.
class Kestra : public controlcommon::ScriptableControl<KestraFace>, public platform::ControlEvents {
public:
    // Runs the library's start-up once, then UserControl_Initialize and
    // UserControl_InitProperties (a new instance); a host with stored properties calls
    // UserControl_ReadProperties afterwards.
    Kestra();
    ~Kestra() override;

    static platform::Dispatch* Create();

    // The dispatch interface.
    std::string rdir() const { return rdir_; }
    void rdir(const std::string& New_dir);
    std::string text() const;
    void text(const std::string& New_Text);
    std::string userid();
    void userid(const std::string& New_userid);
    std::string password();
    void password(const std::string& New_password);
    std::string sitename() const { return sitename_; }
    void sitename(const std::string& New_sitename);
    std::int32_t cap() const { return cap_; }
    void cap(std::int32_t New_cap);
    std::string filter() const { return filter_; }
    void filter(const std::string& New_filter);
    std::int16_t vl() const { return vl_; }
    void vl(std::int16_t New_vl);
    void ShowAbout();
    // Selects in the list object o the entry equal to s; always false.
    bool fixselect(const platform::ObjectRef& o, const std::string& s);

    // The container's ambient UserMode: true in a page (run time), false at design time.
    void setUserMode(bool userMode) { userMode_ = userMode; }
    bool userMode() const { return userMode_; }

    // Lifecycle and persistence.
    void UserControl_Initialize();
    void UserControl_InitProperties();
    void UserControl_ReadProperties(const PropertyBag& bag);
    void UserControl_WriteProperties(PropertyBag& bag) const;
    // Closes the connection and releases the shared objects; never throws.
    void UserControl_Terminate();

    // The local path check of the text property and the buttons; shows its own message.
    bool checkLocalPath(const std::string& path);

    // The button handlers (button prologue, Browse, Upload, Dn Del Rn) and the steps they share.
    void cmdBrowse_Click();
    void cmdUpload_Click();
    void cmdDnload_Click();
    void uploadOrOpenLocal();
    void showRemote();
    void showWebSpace();

    // The function menu.
    void Image1_MouseDown(Qt::MouseButton button);
    void mnuSpace_Click();
    void mnuReset_Click();

    // Events raised, in order (clickBrowse, clickUpload, clickDnload).
    const std::vector<std::string>& raisedEvents() const { return events_; }
    // Records the event and hands it to the container's sink.
    void RaiseEvent(const std::string& name);

    // The event interface: clickBrowse, clickUpload, clickDnload and clickUpdate (declared,
    // never raised).
    std::vector<std::string> eventNames() const override;
    void adviseEvents(Sink sink) override { eventSink_ = std::move(sink); }

    // The event interface besides the shared ones.
    void* queryInterface(const std::string& interfaceId) override;

private:
    void refuseTextEdit();

    std::string rdir_;
    std::string userid_;
    std::string password_;
    std::string sitename_;
    std::int32_t cap_ = 0;
    std::string filter_ = "0";
    std::int16_t vl_ = 0;
    bool userMode_ = true;
    std::vector<std::string> events_;
    Sink eventSink_;
    bool terminated_ = false;
};

// The library's start-up, run once before its first control initialises: the safety
// answers, the module state as the FTP client code sees it, the host key question and
// the About box texts.
void StartFileManagerLibrary();

// The Yes/No question before a secure connection trusts a server's unknown host key.
using ftpclient::ConfirmHostKey;

}  // namespace filemanager
