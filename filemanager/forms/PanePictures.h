#pragma once
// The pictures of the file panes, drawn in code: the 27 file-type icons, the seven toolbar
// pictures and the padlock of a secure session.
#include <QPixmap>
#include <QStringList>

namespace filemanager {

// The keys of the file-type icons in image-list order; the local pane shows "wav" where
// the remote pane shows "avi".
QStringList fileTypeKeys(bool localPane);
// A 16 x 16 page with a coloured band and the key's first letters.
QPixmap fileTypePicture(int index, const QString& key);
// The 16 x 16 picture of toolbar button 1 to 7.
QPixmap toolbarPicture(int index);
// A 16 x 16 padlock.
QPixmap panelockPicture();

}  // namespace filemanager
