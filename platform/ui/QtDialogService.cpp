#include "QtDialogService.h"
#include "MsgBoxButtons.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace platform::ui {

namespace {

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case vbCritical: return QMessageBox::Critical;
        case vbQuestion: return QMessageBox::Question;
        case vbExclamation: return QMessageBox::Warning;
        case vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

struct ButtonFace {
    const char* text;
    QMessageBox::ButtonRole role;
};

ButtonFace faceOf(int button) {
    switch (button) {
        case vbCancel: return {"Cancel", QMessageBox::RejectRole};
        case vbAbort: return {"&Abort", QMessageBox::RejectRole};
        case vbRetry: return {"&Retry", QMessageBox::AcceptRole};
        case vbIgnore: return {"&Ignore", QMessageBox::AcceptRole};
        case vbYes: return {"&Yes", QMessageBox::YesRole};
        case vbNo: return {"&No", QMessageBox::NoRole};
        default: return {"OK", QMessageBox::AcceptRole};
    }
}

QString titleOr(const std::string& title) {
    return QString::fromStdString(title.empty() ? applicationTitle() : title);
}

}  // namespace

std::string applicationTitle() { return QCoreApplication::applicationName().toStdString(); }

static int MsgBoxResultOf(QMessageBox& box, const std::map<QAbstractButton*, int>& answers, int style) {
    auto it = answers.find(box.clickedButton());
    return it == answers.end() ? msgBoxEscapeAnswer(style) : it->second;
}

int QtDialogService::messageBox(const std::string& prompt, int style, const std::string& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(QString::fromStdString(prompt));
    box.setIcon(iconOf(style));
    std::map<QAbstractButton*, int> answers;
    const int defaultAnswer = msgBoxDefaultButton(style);
    for (int answer : msgBoxButtons(style)) {
        const ButtonFace face = faceOf(answer);
        QPushButton* button = box.addButton(QString::fromLatin1(face.text), face.role);
        answers[button] = answer;
        if (answer == defaultAnswer) box.setDefaultButton(button);
        if (answer == msgBoxEscapeAnswer(style)) box.setEscapeButton(button);
    }
    box.exec();
    return MsgBoxResultOf(box, answers, style);
}

bool QtDialogService::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                               std::string& answer) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(defaultText), &ok);
    answer = ok ? text.toStdString() : std::string();
    return ok;
}

}  // namespace platform::ui
