#pragma once
// The common dialog's file-open box (ShowOpen) over the mapped drives. Filter is written as
// the system writes it ("Pictures (*.jpg;*.gif)|*.jpg;*.gif|All Files (*.*)|*.*"); InitDir
// and FileName are Windows paths. With thumbnails on, pictures show as large previews.
// A cancelled box leaves FileName "" and, with CancelError, raises run-time error 32755.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform::ui {

class FileOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit FileOpenDialog(const QString& name, QObject* parent = nullptr);

    QString dialogTitle;
    QString filter;
    int filterIndex = 1;
    QString initDir;
    QString fileName;   // the full Windows path chosen
    QString fileTitle;  // its name without folder
    bool cancelError = false;
    bool thumbnails = false;

    // Shows the box modally over owner; true when a file was chosen.
    bool showOpen(QWidget* owner = nullptr);

    // Tests answer the box instead of a user: the Windows path chosen, or nothing for Cancel.
    using Script = std::function<std::optional<QString>(const FileOpenDialog&)>;
    static void setScript(Script script);

    // The Qt name filters for the system's filter text.
    static QStringList nameFilters(const QString& filter);
};

}  // namespace platform::ui
