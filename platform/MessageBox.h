#pragma once
// Message boxes and input boxes, reached by engine code through one service that the
// window layer implements; tests install a scripted service that records each box.
#include <memory>
#include <string>

namespace platform {

// Buttons, icon and default button, combined as in the system's message box style.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user pressed.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int messageBox(const std::string& prompt, int style, const std::string& title) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual bool inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                          std::string& answer) = 0;
};

// The service in use; without one installed, boxes are written to standard error and
// answered with the default button (OK, Yes, ...), input boxes with their default text.
DialogService& dialogService();
// Installs a service and returns the one it replaces.
std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service);

// The message box of the Basic runtime: an empty title is the application's title.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = "");
// The input box: "" when the user cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");

}  // namespace platform
