#include "ScriptedDialogs.h"
#include "MsgBoxButtons.h"

#include <gtest/gtest.h>

namespace vellumo::test {

std::vector<std::string> ScriptedDialogs::prompts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_) texts.push_back(box.prompt);
    return texts;
}

const RecordedBox& ScriptedDialogs::last() const {
    static const RecordedBox none;
    if (boxes_.empty()) {
        ADD_FAILURE() << "no dialog box was shown";
        return none;
    }
    return boxes_.back();
}

void ScriptedDialogs::clear() {
    boxes_.clear();
    answers_.clear();
    inputs_.clear();
}

int ScriptedDialogs::messageBox(const std::string& prompt, int style, const std::string& title) {
    boxes_.push_back({false, prompt, style, title, {}});
    if (answers_.empty()) {
        if (failOnUnexpected_) ADD_FAILURE() << "unexpected message box [" << title << "] " << prompt;
        return platform::ui::msgBoxDefaultButton(style);
    }
    const int result = answers_.front();
    answers_.pop_front();
    return result;
}

bool ScriptedDialogs::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                               std::string& answer) {
    boxes_.push_back({true, prompt, 0, title, defaultText});
    if (inputs_.empty()) {
        if (failOnUnexpected_) ADD_FAILURE() << "unexpected input box [" << title << "] " << prompt;
        answer = defaultText;
        return true;
    }
    auto text = inputs_.front();
    inputs_.pop_front();
    answer = text.value_or("");
    return text.has_value();
}

ScopedScriptedDialogs::ScopedScriptedDialogs()
    : dialogs_(std::make_shared<ScriptedDialogs>()), previous_(platform::setDialogService(dialogs_)) {}

ScopedScriptedDialogs::~ScopedScriptedDialogs() { platform::setDialogService(previous_); }

}  // namespace vellumo::test
