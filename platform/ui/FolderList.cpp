#include "FolderList.h"

#include "PathMapper.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFileInfo>

namespace platform::ui {

QString joinWindowsPath(const QString& folder, const QString& name) {
    return folder.endsWith('\\') ? folder + name : folder + "\\" + name;
}

QString normaliseWindowsFolder(const QString& path) {
    QString p = path;
    p.replace('/', '\\');
    if (p.size() == 2 && p[1] == ':') return p.toUpper() + "\\";
    if (p.size() > 1 && p[1] == ':') p[0] = p[0].toUpper();
    while (p.endsWith('\\') && p.size() > 3) p.chop(1);
    return p;
}

FolderList::FolderList(const QString& name, QWidget* parent) : QListWidget(parent) {
    setObjectName(name);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setPath(item->data(Qt::UserRole).toString());
    });
    setPath("C:\\");
}

void FolderList::setPath(const QString& path) {
    const QString folder = normaliseWindowsFolder(path);
    const QFileInfo info(QString::fromStdString(platform::hostPath(folder.toStdString())));
    if (folder.size() < 3 || folder[1] != ':' || !info.isDir())
        throw platform::RuntimeError(76, "Path not found");
    // Keep the letter case the folders have on disk.
    const QString windows = QString::fromStdString(platform::windowsPath(info.absoluteFilePath().toStdString()));
    const QString newPath = normaliseWindowsFolder(windows.isEmpty() ? folder : windows);
    const bool changed = newPath.compare(path_, Qt::CaseInsensitive) != 0;
    path_ = newPath;
    fill();
    if (changed && change_) change_();
}

void FolderList::refresh() { fill(); }

void FolderList::fill() {
    ancestors_.clear();
    subfolders_.clear();
    QString walk = path_.left(3);  // "C:\"
    ancestors_ << walk;
    for (const QString& part : path_.mid(3).split('\\', Qt::SkipEmptyParts)) {
        walk = joinWindowsPath(walk, part);
        ancestors_ << walk;
    }
    QDir dir(QString::fromStdString(platform::hostPath(path_.toStdString())));
    const auto names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) subfolders_ << joinWindowsPath(path_, n);

    clear();
    for (int i = 0; i < ancestors_.size(); ++i) {
        const QString label = i == 0 ? ancestors_[i] : ancestors_[i].section('\\', -1);
        auto* item = new QListWidgetItem(QString(i * 2, ' ') + label, this);
        item->setData(Qt::UserRole, ancestors_[i]);
    }
    for (const QString& sub : subfolders_) {
        auto* item = new QListWidgetItem(QString(ancestors_.size() * 2, ' ') + sub.section('\\', -1), this);
        item->setData(Qt::UserRole, sub);
    }
    setCurrentRow(int(ancestors_.size()) - 1);
}

int FolderList::rowOf(int index) const { return int(ancestors_.size()) - 1 + (index < 0 ? index + 1 : index + 1); }

int FolderList::listIndex() const {
    const int row = currentRow();
    const int last = int(ancestors_.size()) - 1;
    return row <= last ? row - last - 1 : row - last - 1;
}

void FolderList::setListIndex(int index) {
    const int row = rowOf(index);
    if (row < 0 || row >= count()) throw platform::RuntimeError(380, "Invalid property value");
    setCurrentRow(row);
}

QString FolderList::list(int index) const {
    const int row = rowOf(index);
    return row >= 0 && row < count() ? item(row)->data(Qt::UserRole).toString() : QString();
}

}  // namespace platform::ui
