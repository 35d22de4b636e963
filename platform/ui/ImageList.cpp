#include "ImageList.h"

namespace platform::ui {

ImageList::ImageList(const QString& name, QSize imageSize, QObject* parent) : QObject(parent), size_(imageSize) {
    setObjectName(name);
}

int ImageList::add(const QPixmap& picture, const QString& key) {
    const QPixmap scaled = picture.isNull() ? picture : picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.emplace_back(scaled);
    keys_ << key;
    return count();
}

int ImageList::addFile(const QString& hostFile, const QString& key) { return add(QPixmap(hostFile), key); }

QIcon ImageList::icon(int index) const {
    return index >= 1 && index <= count() ? images_[std::size_t(index - 1)] : QIcon();
}

QIcon ImageList::icon(const QString& key) const { return icon(indexOf(key)); }

int ImageList::indexOf(const QString& key) const {
    for (int i = 0; i < keys_.size(); ++i)
        if (!key.isEmpty() && keys_[i].compare(key, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString ImageList::key(int index) const { return index >= 1 && index <= count() ? keys_[index - 1] : QString(); }

void ImageList::clear() {
    images_.clear();
    keys_.clear();
}

}  // namespace platform::ui
