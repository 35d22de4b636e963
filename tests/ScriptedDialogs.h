#pragma once
// A dialog service for tests: records every message box and input box and answers as the
// test queued. With nothing queued a message box gets its default button and an input box
// its default text, or, with failOnUnexpected, the test fails.
#include "MessageBox.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellumo::test {

struct RecordedBox {
    bool isInput = false;
    std::string prompt;
    int style = 0;  // message boxes
    std::string title;
    std::string defaultText;  // input boxes
};

class ScriptedDialogs : public platform::DialogService {
public:
    // The answer of the next message box (vbYes, vbNo, ...).
    void answer(int result) { answers_.push_back(result); }
    // The text of the next input box, or std::nullopt for Cancel.
    void answerInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void failOnUnexpected(bool fail = true) { failOnUnexpected_ = fail; }

    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    std::vector<std::string> prompts() const;
    // The last box; fails the test when there is none.
    const RecordedBox& last() const;
    // Answers queued but not used.
    std::size_t pendingAnswers() const { return answers_.size() + inputs_.size(); }
    void clear();

    int messageBox(const std::string& prompt, int style, const std::string& title) override;
    bool inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                  std::string& answer) override;

private:
    std::vector<RecordedBox> boxes_;
    std::deque<int> answers_;
    std::deque<std::optional<std::string>> inputs_;
    bool failOnUnexpected_ = false;
};

// Installs a ScriptedDialogs for its lifetime and puts back the service it replaced.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;
    ScriptedDialogs* operator->() const { return dialogs_.get(); }
    ScriptedDialogs& operator*() const { return *dialogs_; }

private:
    std::shared_ptr<ScriptedDialogs> dialogs_;
    std::shared_ptr<platform::DialogService> previous_;
};

}  // namespace vellumo::test
