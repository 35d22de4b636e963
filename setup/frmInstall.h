#pragma once
// The installer's window: runs the checks on its first activation and the setups on Install.
#include "Installer.h"
#include "InstallerEnvironment.h"

#include "Form.h"

#include <functional>

class QLabel;
class QPushButton;

namespace setup {

class frmInstall : public platform::ui::Form {
    Q_OBJECT
public:
    frmInstall();

    // What the next load reads; by default the process's own environment.
    static void setStartOptions(const InstallerStart& start);
    // Called once the installer has ended (the program quits there).
    static void setEndedHandler(std::function<void()> ended);

    Installer& installer() { return installer_; }
    // Quit when the start refused to run; the window then must not be shown.
    Flow startFlow() const { return startFlow_; }

    // The first activation; later ones do nothing.
    void firstActivation();
    void cmdInstall_Click();
    void cmdCan_Click();

    QPushButton* cmdInstall;
    QPushButton* cmdCan;
    QLabel* Image1;
    QLabel* Image2;

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;
    bool formUnload() override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(Flow flow);
    void installHooks();

    Installer installer_;
    Flow startFlow_ = Flow::Continue;
    bool batch_ = false;
    bool quitting_ = false;
};

}  // namespace setup
