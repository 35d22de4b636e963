#pragma once
// An image list: pictures of one size, reached by 1-based index or by key.
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <vector>

namespace platform::ui {

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(const QString& name, QSize imageSize = QSize(16, 16), QObject* parent = nullptr);

    QSize imageSize() const { return size_; }
    // Adds a picture (scaled to the list's size); returns its index.
    int add(const QPixmap& picture, const QString& key = {});
    // A picture loaded from a host file; a file that cannot be read gives an empty image.
    int addFile(const QString& hostFile, const QString& key = {});
    int count() const { return int(images_.size()); }
    // Index 1..count; nothing for 0 or an index out of range.
    QIcon icon(int index) const;
    QIcon icon(const QString& key) const;
    int indexOf(const QString& key) const;
    QString key(int index) const;
    void clear();

private:
    QSize size_;
    std::vector<QIcon> images_;
    QStringList keys_;
};

}  // namespace platform::ui
