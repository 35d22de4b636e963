#pragma once
// The shape both controls share as hosted, scripted objects: the dispatch interface with
// loadfunc, the face the container shows, the safety answers, and the properties reported
// as changed. Face is the control's face widget, which the control creates and owns.
#include "ScriptingSupport.h"

#include "ControlFace.h"
#include "Dispatch.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace controlcommon {

template <class Face>
class ScriptableControl : public platform::DispatchObject, public platform::ui::ControlFace {
public:
    // Keeps f as the library's host object, replacing any earlier one; returns 0.
    long loadfunc(const platform::ObjectRef& f) { return ftpclient::loadfunc(f); }

    // Properties reported as changed, in order (the host's PropertyChanged).
    const std::vector<std::string>& changedProperties() const { return changed_; }

    Face* faceWidget() const { return face_; }
    QWidget* face() override { return face_; }
    void* queryInterface(const std::string& interfaceId) override {
        if (interfaceId == platform::kIObjectSafety) return static_cast<platform::ObjectSafety*>(&safety_);
        if (interfaceId == platform::ui::kControlFace) return static_cast<platform::ui::ControlFace*>(this);
        return DispatchObject::queryInterface(interfaceId);
    }

protected:
    // Offers loadfunc on the dispatch interface; a call without an argument clears the host object.
    void addLoadfunc() {
        addMethod("loadfunc", [this](platform::VariantArgs& args) {
            return platform::Variant(static_cast<std::int64_t>(loadfunc(args.empty() ? nullptr : args[0].toObject())));
        });
    }
    void propertyChanged(const std::string& name) { changed_.push_back(name); }

    QPointer<Face> face_;

private:
    std::vector<std::string> changed_;
    ftpclient::ControlSafety safety_;
};

}  // namespace controlcommon
