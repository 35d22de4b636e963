#pragma once
// The file list (FileListBox): the files of Path that match Pattern, sorted by name.
// Pattern holds one or more wildcards separated by ";" ("*.htm;*.html"), matched
// without regard to case; the default is "*.*", which matches every file.
#include <QListWidget>

#include "RuntimeErrorBox.h"

#include <functional>

namespace platform::ui {

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(const QString& name, QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Raises run-time error 76 ("Path not found") for a folder that does not exist.
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // The chosen file's name, "" when none is chosen.
    QString fileName() const;
    void setFileName(const QString& name);
    int listIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
    int listCount() const { return count(); }
    QString list(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }
    void refresh();
    void onClick(std::function<void()> handler) { click_ = guard(std::move(handler)); }
    void onDblClick(std::function<void()> handler) { dblClick_ = guard(std::move(handler)); }

private:
    QString path_;
    QString pattern_ = "*.*";
    std::function<void()> click_;
    std::function<void()> dblClick_;
};

// True when name matches one of the ";"-separated wildcards ("*", "?"), without regard to case.
// "*.*" matches names without a dot too.
bool matchesPattern(const QString& name, const QString& pattern);

}  // namespace platform::ui
