#pragma once
// The main window as the archive control sees it: the object the window hands to the
// control's loadfunc, whose one member CallBack the control library calls by name.
#include "Dispatch.h"

#include <QPointer>

namespace mainprog {

class frmVellumo;

class HostInterface : public platform::DispatchObject {
public:
    explicit HostInterface(frmVellumo& window);

private:
    QPointer<frmVellumo> window_;
};

}  // namespace mainprog
