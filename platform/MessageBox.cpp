#include "MessageBox.h"

#include <cstdio>

namespace platform {

namespace {

// Used until a window layer or a test installs its own service.
class ConsoleDialogService : public DialogService {
public:
    int messageBox(const std::string& prompt, int style, const std::string& title) override {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), prompt.c_str());
        switch (style & 7) {
            case vbYesNo:
            case vbYesNoCancel: return (style & vbDefaultButton2) ? vbNo : vbYes;
            case vbRetryCancel: return vbRetry;
            case vbAbortRetryIgnore: return vbAbort;
            default: return vbOK;
        }
    }
    bool inputBox(const std::string&, const std::string&, const std::string& defaultText,
                  std::string& answer) override {
        answer = defaultText;
        return true;
    }
};

std::shared_ptr<DialogService>& current() {
    static std::shared_ptr<DialogService> service = std::make_shared<ConsoleDialogService>();
    return service;
}

}  // namespace

DialogService& dialogService() { return *current(); }

std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service) {
    auto previous = current();
    current() = service ? std::move(service) : std::make_shared<ConsoleDialogService>();
    return previous;
}

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    return dialogService().messageBox(prompt, style, title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    std::string answer;
    return dialogService().inputBox(prompt, title, defaultText, answer) ? answer : std::string();
}

}  // namespace platform
