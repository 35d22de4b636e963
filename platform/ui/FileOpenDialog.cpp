#include "FileOpenDialog.h"

#include "PathMapper.h"
#include "RuntimeError.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QImageReader>
#include <QListView>

namespace platform::ui {

namespace {

FileOpenDialog::Script& script() {
    static FileOpenDialog::Script current;
    return current;
}

// Pictures show as small copies of themselves; everything else keeps its usual icon.
class ThumbnailIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        if (info.isFile() && !QImageReader::imageFormat(info.absoluteFilePath()).isEmpty()) {
            QImageReader reader(info.absoluteFilePath());
            const QSize size = reader.size();
            if (size.isValid()) reader.setScaledSize(size.scaled(96, 96, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
        }
        return QFileIconProvider::icon(info);
    }
};

}  // namespace

FileOpenDialog::FileOpenDialog(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

void FileOpenDialog::setScript(Script s) { script() = std::move(s); }

QStringList FileOpenDialog::nameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        result << (parts[i].contains('(') ? parts[i].section('(', 0, 0).trimmed() : parts[i]) + " (" + patterns + ")";
    }
    return result;
}

bool FileOpenDialog::showOpen(QWidget* owner) {
    std::optional<QString> chosen;
    if (script()) {
        chosen = script()(*this);
    } else {
        QFileDialog box(owner, dialogTitle.isEmpty() ? QString("Open") : dialogTitle);
        box.setOption(QFileDialog::DontUseNativeDialog);
        box.setFileMode(QFileDialog::ExistingFile);
        box.setAcceptMode(QFileDialog::AcceptOpen);
        ThumbnailIconProvider thumbnailIcons;
        if (thumbnails) {
            box.setIconProvider(&thumbnailIcons);
            box.setViewMode(QFileDialog::List);
            if (auto* view = box.findChild<QListView*>("listView")) {
                view->setViewMode(QListView::IconMode);
                view->setIconSize(QSize(96, 96));
                view->setGridSize(QSize(120, 130));
                view->setWordWrap(true);
            }
        }
        const QStringList filters = nameFilters(filter);
        if (!filters.isEmpty()) {
            box.setNameFilters(filters);
            box.selectNameFilter(filters.value(std::max(0, filterIndex - 1)));
        }
        const QString start = initDir.isEmpty() ? QString("C:\\") : initDir;
        box.setDirectory(QString::fromStdString(platform::hostPath(start.toStdString())));
        if (box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty())
            chosen = QString::fromStdString(platform::windowsPath(box.selectedFiles().first().toStdString()));
    }
    if (!chosen || chosen->isEmpty()) {
        fileName.clear();
        fileTitle.clear();
        if (cancelError) throw platform::RuntimeError(32755, "Cancel was selected.");
        return false;
    }
    fileName = *chosen;
    fileTitle = fileName.section('\\', -1);
    return true;
}

}  // namespace platform::ui
