#pragma once
// The popup menu mnuEdit of the two local views: its four entries open the view's selected
// file in the browser, Notepad, WordPad or Word.
#include "OpenWith.h"

#include <functional>

class QMenu;

namespace filemanager {

// Connects the entries mnuExplorer, mnunote, mnuwpad and mnuWord of the menu; selected gives
// the view's folder text and selected name when an entry is chosen.
void ConnectOpenWithMenu(QMenu& menu, std::function<OpenWithFile()> selected);

}  // namespace filemanager
