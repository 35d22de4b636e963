#include "HostInterface.h"
#include "frmVellumo.h"

namespace mainprog {

HostInterface::HostInterface(frmVellumo& window) : window_(&window) {
    // Declared with a result that is never set: callers get Empty back, if anything.
    addMethod("CallBack", [this](platform::VariantArgs&) {
        if (window_) window_->CallBack();
        return platform::Variant();
    });
}

}  // namespace mainprog
