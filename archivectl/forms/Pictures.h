#pragma once
// The small pictures of the archive control library's windows, drawn in code.
#include <QPixmap>

namespace archivectl {

// A 16 x 16 padlock: the sign of a secure FTP connection.
QPixmap lockPicture();
// The 24 x 24 picture that opens the archive control's function menu.
QPixmap functionMenuPicture();
// The 64 x 36 faces of the archive control's buttons.
enum class ControlButton { Update, Generate, Create };
QPixmap buttonPicture(ControlButton button);

}  // namespace archivectl
