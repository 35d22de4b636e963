#pragma once
// Message boxes and input boxes as Qt dialogs, over the active window.
#include "MessageBox.h"

#include <string>

namespace platform::ui {

class QtDialogService : public platform::DialogService {
public:
    int messageBox(const std::string& prompt, int style, const std::string& title) override;
    bool inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                  std::string& answer) override;
};

// The title a box gets when its caller gives none (App.Title): the application's name.
std::string applicationTitle();

}  // namespace platform::ui
