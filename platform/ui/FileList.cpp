#include "FileList.h"
#include "FolderList.h"

#include "PathMapper.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform::ui {

bool matchesPattern(const QString& name, const QString& pattern) {
    for (QString part : pattern.split(';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part == "*.*" || part == "*") return true;
        const QString expression = QRegularExpression::wildcardToRegularExpression(
            part, QRegularExpression::UnanchoredWildcardConversion);
        const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch()) return true;
    }
    return false;
}

FileList::FileList(const QString& name, QWidget* parent) : QListWidget(parent) {
    setObjectName(name);
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (click_) click_();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (dblClick_) dblClick_();
    });
    setPath("C:\\");
}

void FileList::setPath(const QString& path) {
    const QString folder = normaliseWindowsFolder(path);
    if (folder.size() < 3 || folder[1] != ':' ||
        !QFileInfo(QString::fromStdString(platform::hostPath(folder.toStdString()))).isDir())
        throw platform::RuntimeError(76, "Path not found");
    path_ = folder;
    refresh();
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern.isEmpty() ? QString("*.*") : pattern;
    refresh();
}

QString FileList::fileName() const { return currentItem() ? currentItem()->text() : QString(); }

void FileList::setFileName(const QString& name) {
    const auto found = findItems(name, Qt::MatchFixedString);  // without regard to case
    if (!found.isEmpty()) setCurrentItem(found.first());
}

void FileList::refresh() {
    clear();
    QDir dir(QString::fromStdString(platform::hostPath(path_.toStdString())));
    const auto names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names)
        if (matchesPattern(n, pattern_)) addItem(n);
}

}  // namespace platform::ui
