#include "Form.h"
#include "Forms.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QScreen>

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace platform::ui {

namespace {
std::map<std::type_index, Form*>& registry() {
    static std::map<std::type_index, Form*> forms;
    return forms;
}
}  // namespace

Form* Forms::find(std::type_index type) {
    auto it = registry().find(type);
    return it == registry().end() ? nullptr : it->second;
}

void Forms::add(std::type_index type, Form* form) { registry()[type] = form; }

void Forms::remove(Form* form) {
    for (auto it = registry().begin(); it != registry().end(); ++it)
        if (it->second == form) {
            registry().erase(it);
            return;
        }
}

namespace {
std::vector<Forms::Kind>& formKinds() {
    static std::vector<Forms::Kind> kinds;
    return kinds;
}
}  // namespace

bool Forms::addKind(const std::type_info& type, Form& (*load)()) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Code shared by two libraries registers its forms once from each; one entry is enough.
    for (const Kind& kind : formKinds())
        if (kind.name == name) return true;
    formKinds().push_back({name, load});
    return true;
}

std::vector<Forms::Kind> Forms::kinds() { return formKinds(); }

std::vector<Form*> Forms::loaded() {
    std::vector<Form*> forms;
    for (const auto& entry : registry()) forms.push_back(entry.second);
    return forms;
}

Form::Form(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(name);
    // Forms have no "?" button; the close box unloads.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form() { Forms::remove(this); }

void Form::setBackColor(unsigned vbColour) { platform::ui::setBackColor(this, vbColour); }

void Form::setClientSizeTwips(int width, int height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void Form::setWidthTwips(int width) { resize(std::max(0, twipsToPixels(width - kFrameWidthTwips)), height()); }

void Form::setHeightTwips(int height) { resize(width(), std::max(0, twipsToPixels(height - kFrameHeightTwips))); }

int Form::widthTwips() const { return pixelsToTwips(width()) + kFrameWidthTwips; }

int Form::heightTwips() const { return pixelsToTwips(height()) + kFrameHeightTwips; }

void Form::moveTwips(int left, int top) { move(twipsToPixels(left), twipsToPixels(top)); }

void Form::centreOver(QWidget* owner) {
    const QRect area = owner ? owner->frameGeometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    formLoad();
}

void Form::showModal() {
    load();
    if (unloading_) return;  // unloaded by its own load handler
    setModal(true);
    exec();
}

void Form::showModeless() {
    load();
    if (unloading_) return;
    show();
    raise();
}

bool Form::runUnload(UnloadMode mode) {
    if (unloading_) return true;
    if (!queryUnload(mode) || !formUnload()) return false;
    unloading_ = true;
    Forms::remove(this);
    return true;
}

bool Form::unload() {
    if (!runUnload(UnloadMode::FromCode)) return false;
    hide();  // ends a modal show
    deleteLater();
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    if (!runUnload(UnloadMode::FromControlMenu)) {
        event->ignore();
        return;
    }
    event->accept();
    hide();
    deleteLater();
}

void Form::reject() {
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) cancelButton_->click();
}

}  // namespace platform::ui
