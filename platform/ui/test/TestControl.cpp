// A small control for the browser tests: properties rdir and vl, the method loadfunc
// that keeps the host object, a face with one button that counts its clicks and raises
// the event clickUpload, and closeHost, which calls Close on the host object. It declares
// the events clickUpload and clickUpdate.
#include "ClassRegistry.h"
#include "ControlEvents.h"
#include "ControlFace.h"
#include "Dispatch.h"
#include "ObjectSafety.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

class TestControl : public platform::DispatchObject,
                    public platform::ObjectSafety,
                    public platform::ui::ControlFace,
                    public platform::ControlEvents {
public:
    TestControl() {
        addProperty("rdir", [this] { return platform::Variant(rdir_); },
                    [this](const platform::Variant& v) { rdir_ = v.toString(); });
        addProperty("vl", [this] { return platform::Variant(vl_); }, [this](const platform::Variant& v) { vl_ = v.toInt(); });
        addProperty("clicks", [this] { return platform::Variant(clicks_); });
        addProperty("hasHost", [this] { return platform::Variant(host_ != nullptr); });
        addMethod("loadfunc", [this](platform::VariantArgs& args) {
            host_ = args.empty() ? nullptr : args[0].toObject();
            return platform::Variant(0);
        });
        addMethod("closeHost", [this](platform::VariantArgs&) {
            if (host_) host_->call("Close");
            return platform::Variant();
        });
        face_ = new QWidget();
        face_->setObjectName("TestControlFace");
        face_->resize(220, 48);
        face_->setAutoFillBackground(true);
        face_->setStyleSheet("background-color: #dd9900;");
        auto* button = new QPushButton("Upload", face_);
        button->setObjectName("cmdUpload");
        button->setGeometry(8, 8, 100, 32);
        QObject::connect(button, &QPushButton::clicked, [this] {
            ++clicks_;
            if (Sink sink = sink_) sink("clickUpload");
        });
    }
    ~TestControl() override { delete face_; }

    void* queryInterface(const std::string& id) override {
        if (id == platform::kIObjectSafety) return static_cast<platform::ObjectSafety*>(this);
        if (id == platform::ui::kControlFace) return static_cast<platform::ui::ControlFace*>(this);
        if (id == platform::kControlEvents) return static_cast<platform::ControlEvents*>(this);
        return nullptr;
    }
    QWidget* face() override { return face_; }
    std::vector<std::string> eventNames() const override { return {"clickUpload", "clickUpdate"}; }
    void adviseEvents(Sink sink) override { sink_ = std::move(sink); }

    long GetInterfaceSafetyOptions(const std::string&, std::uint32_t& supported, std::uint32_t& enabled) override {
        supported = enabled = 3;
        return platform::S_OK;
    }
    long SetInterfaceSafetyOptions(const std::string&, std::uint32_t, std::uint32_t) override { return platform::S_OK; }

private:
    std::string rdir_;
    std::int64_t vl_ = 0;
    std::int64_t clicks_ = 0;
    platform::ObjectRef host_;
    Sink sink_;
    QPointer<QWidget> face_;
};

platform::Dispatch* createTestControl() { return new TestControl(); }

}  // namespace

VELLUMO_COMPONENT_CLASSES({{"{7D2E4C61-0A3B-4F1D-8E25-9B6C3A1F0E47}", "VellumoTest.TestControl", "TestControl",
                            &createTestControl, true}})
