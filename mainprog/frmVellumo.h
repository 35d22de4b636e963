#pragma once
// The main window of Vellumo: it hosts the archive control VellumoFtp, hands itself to the
// control as host object and offers the host interface, CallBack, which ends the program.
#include "Dispatch.h"
#include "Form.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

class QLabel;

namespace mainprog {

// The archive control of the library MVVellumoFtp.
inline constexpr const char* kVellumoFtpClassId = "{56C1C3D4-BCD8-42E3-9D88-A4FB1668E789}";
inline constexpr const char* kVellumoFtpProgId = "VellumoFtpO.VellumoFtp";

class frmVellumo : public platform::ui::Form {
    Q_OBJECT
public:
    frmVellumo();
    ~frmVellumo() override;

    // The hosted control and its face in the window.
    platform::ObjectRef VellumoFtp1;
    QPointer<QWidget> VellumoFtp1Face;
    QLabel* Image1;

    // The window's automation interface, as the control holds it.
    platform::ObjectRef automationObject() const { return automation_; }

    // Reports the cancelled FTP operation and ends the program at once: no unload or
    // terminate handler runs, the control's connection is left as it is.
    void CallBack();

    // How CallBack ends the program; the default leaves the process at once (tests put
    // in their own to stay alive).
    static std::function<void()>& endProgram();

protected:
    // Creates the control and hands it the window; throws when either fails.
    void formLoad() override;
    // Gives the control's face back and releases the control, which closes its connection.
    bool formUnload() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void releaseControl();

    platform::ObjectRef automation_;
    QPixmap background_;
};

}  // namespace mainprog
