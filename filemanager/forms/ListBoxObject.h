#pragma once
// A list box seen through late binding, as a page script or fixselect reaches one:
// ListCount, List(i) and ListIndex (-1 for no selection).
#include "Dispatch.h"

class QListWidget;

namespace filemanager {

platform::ObjectRef ListBoxObject(QListWidget* list);

}  // namespace filemanager
