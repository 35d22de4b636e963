#pragma once
// The folder list (DirListBox) over the mapped drives. It shows the folders from the
// drive's root down to Path, then the subfolders of Path. As in the system's control,
// List(-1) is Path itself, List(-2) its parent and so on; List(0) to List(ListCount - 1)
// are the subfolders; all entries are full Windows paths.
#include <QListWidget>

#include "RuntimeErrorBox.h"

#include <functional>

namespace platform::ui {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(const QString& name, QWidget* parent = nullptr);

    // Path as a Windows path ("C:\docs"). Setting takes a path or a drive ("c:" opens its
    // root); a folder that does not exist raises run-time error 76 ("Path not found").
    QString path() const { return path_; }
    void setPath(const QString& path);
    int listIndex() const;
    void setListIndex(int index);
    int listCount() const { return int(subfolders_.size()); }
    QString list(int index) const;
    void refresh();
    // The Change event (Path changed).
    void onChange(std::function<void()> handler) { change_ = guard(std::move(handler)); }

private:
    int rowOf(int index) const;
    void fill();

    QString path_;
    QStringList ancestors_;  // root first, Path last
    QStringList subfolders_;
    std::function<void()> change_;
};

// Joins a Windows folder and a name with one backslash.
QString joinWindowsPath(const QString& folder, const QString& name);
// A Windows path with its trailing backslash removed (not from a drive's root).
QString normaliseWindowsFolder(const QString& path);

}  // namespace platform::ui
