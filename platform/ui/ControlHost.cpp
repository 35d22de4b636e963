#include "ControlHost.h"
#include "BrowserWidget.h"
#include "BrowserWindowObject.h"
#include "ControlFace.h"
#include "HostAddressPolicy.h"

#include "ClassRegistry.h"
#include "ControlEvents.h"
#include "ObjectSafety.h"
#include "RuntimeError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QRegion>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

namespace platform::ui {

namespace {

QJsonObject failure(int number, const QString& description) {
    return {{"error", description}, {"number", number}};
}

// Scripting is allowed only when the control says it is safe for untrusted callers.
bool allowsScripting(platform::Dispatch& control) {
    auto* safety = static_cast<platform::ObjectSafety*>(control.queryInterface(platform::kIObjectSafety));
    return safety && safety->SetInterfaceSafetyOptions(platform::kIDispatch,
                                                       platform::INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                       platform::INTERFACESAFE_FOR_UNTRUSTED_CALLER) ==
                         platform::S_OK;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    if (a.scheme().compare(b.scheme(), Qt::CaseInsensitive) != 0) return false;
    if (a.isLocalFile() || a.scheme() == "file") return true;
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

platform::ControlEvents* eventsOf(const platform::ObjectRef& object) {
    return object ? static_cast<platform::ControlEvents*>(object->queryInterface(platform::kControlEvents)) : nullptr;
}

QJsonArray namesOf(const std::vector<std::string>& names) {
    QJsonArray array;
    for (const auto& n : names) array.append(QString::fromStdString(n));
    return array;
}

}  // namespace

std::string classIdOfClsidAttribute(const QString& attribute) {
    static const QRegularExpression form(
        R"(^\s*clsid:\s*\{?([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\}?\s*$)",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(attribute);
    return m.hasMatch() ? "{" + m.captured(1).toUpper().toStdString() + "}" : std::string();
}

ControlHost::ControlHost(BrowserWidget* browser) : browser_(browser) {}

ControlHost::~ControlHost() { clear(); }

void ControlHost::clear() {
    // Faces go back to their controls and the events stop reaching the page before the
    // controls go.
    for (auto& hosted : controls_) {
        if (hosted.face) {
            hosted.face->hide();
            hosted.face->setParent(nullptr);
        }
        if (platform::ControlEvents* events = eventsOf(hosted.object)) events->adviseEvents(nullptr);
    }
    controls_.clear();
}

// The page runs its handlers for the event when its script turn comes; the control goes on
// at once, as it does not wait for its container.
void ControlHost::adviseEvents(Hosted& hosted) {
    platform::ControlEvents* events = eventsOf(hosted.object);
    if (!events) return;
    QPointer<BrowserWidget> browser(browser_);
    const int handle = hosted.handle;
    events->adviseEvents([browser, handle](const std::string& name) {
        if (!browser) return;
        const QString quoted = QString::fromUtf8(
            QJsonDocument(QJsonArray{QString::fromStdString(name)}).toJson(QJsonDocument::Compact));
        browser->page()->runJavaScript(
            QString("window.__vellumoRaise && window.__vellumoRaise(%1, %2[0]);").arg(handle).arg(quoted));
    });
}

platform::ObjectRef ControlHost::control(const QString& elementId) const {
    for (const auto& hosted : controls_)
        if (hosted.elementId == elementId) return hosted.object;
    return nullptr;
}

QWidget* ControlHost::face(const QString& elementId) const {
    for (const auto& hosted : controls_)
        if (hosted.elementId == elementId) return hosted.face;
    return nullptr;
}

ControlHost::Hosted* ControlHost::find(int handle) {
    for (auto& hosted : controls_)
        if (hosted.handle == handle) return &hosted;
    return nullptr;
}

QString ControlHost::handleMessage(const QUrl& frameOrigin, const QString& message) {
    const QJsonObject request = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString op = request.value("op").toString();
    const QString document = request.value("doc").toString();
    if (document != document_) {
        clear();
        document_ = document;
    }
    QJsonObject reply;
    try {
        if (op == "create")
            reply = create(frameOrigin, request);
        else if (op == "get")
            reply = get(request);
        else if (op == "put")
            reply = put(request);
        else if (op == "call")
            reply = call(request);
        else if (op == "layout")
            layout(request);
    } catch (const platform::RuntimeError& error) {
        reply = failure(error.number(), QString::fromStdString(error.description()));
    } catch (const std::exception& error) {
        reply = failure(440, QString::fromUtf8(error.what()));
    }
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QJsonObject ControlHost::create(const QUrl& frameOrigin, const QJsonObject& message) {
    const QUrl page = browser_->url();
    const std::string classId = classIdOfClsidAttribute(message.value("classid").toString());
    if (classId.empty() || !sameOrigin(frameOrigin, page) || !mayHostControls(page) ||
        !platform::isRegisteredControl(classId))
        return {};
    platform::ObjectRef object;
    try {
        object = platform::createObject(classId);
    } catch (const platform::RuntimeError&) {
        return {};
    }
    Hosted hosted;
    hosted.handle = nextHandle_++;
    hosted.elementId = message.value("id").toString();
    hosted.classId = classId;
    hosted.object = object;
    QJsonObject reply{{"handle", hosted.handle}, {"width", 0}, {"height", 0}};
    if (auto* face = static_cast<ControlFace*>(object->queryInterface(kControlFace)); face && face->face()) {
        hosted.face = face->face();
        const QSize size = hosted.face->size().isEmpty() ? hosted.face->sizeHint() : hosted.face->size();
        const double zoom = browser_->zoomFactor();
        reply["width"] = int(std::lround(size.width() / zoom));
        reply["height"] = int(std::lround(size.height() / zoom));
        hosted.face->hide();
        hosted.face->setParent(browser_);
    }
    if (allowsScripting(*object)) {
        reply["properties"] = namesOf(object->propertyNames());
        reply["methods"] = namesOf(object->methodNames());
        if (platform::ControlEvents* events = eventsOf(object)) {
            reply["events"] = namesOf(events->eventNames());
            adviseEvents(hosted);
        }
    }
    controls_.push_back(std::move(hosted));
    return reply;
}

platform::Variant ControlHost::fromJson(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool: return platform::Variant(value.toBool());
        case QJsonValue::Double: {
            const double d = value.toDouble();
            if (std::floor(d) == d && std::fabs(d) < 9.0e15) return platform::Variant(std::int64_t(d));
            return platform::Variant(d);
        }
        case QJsonValue::String: return platform::Variant(value.toString().toStdString());
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            if (object.value("$window").toBool()) return platform::Variant(browser_->windowObject());
            if (Hosted* hosted = find(object.value("$control").toInt())) return platform::Variant(hosted->object);
            return {};
        }
        default: return {};
    }
}

QJsonValue ControlHost::toJson(const platform::Variant& value) const {
    if (value.isEmpty()) return QJsonValue::Null;
    if (value.isObject()) {
        const platform::ObjectRef object = value.toObject();
        if (object && object == browser_->windowObject()) return QJsonObject{{"$window", true}};
        for (const auto& hosted : controls_)
            if (hosted.object == object) return QJsonObject{{"$control", hosted.handle}};
        return QJsonValue::Null;
    }
    if (value.isString()) return QString::fromStdString(value.toString());
    // Numbers and Booleans: the text form tells which it was.
    const std::string text = value.toString();
    if (text == "True" || text == "False") return value.toBool();
    return value.toDouble();
}

QJsonObject ControlHost::get(const QJsonObject& message) {
    Hosted* hosted = find(message.value("handle").toInt());
    if (!hosted) return failure(424, "Object required");
    return {{"value", toJson(hosted->object->get(message.value("name").toString().toStdString()))}};
}

QJsonObject ControlHost::put(const QJsonObject& message) {
    Hosted* hosted = find(message.value("handle").toInt());
    if (!hosted) return failure(424, "Object required");
    hosted->object->put(message.value("name").toString().toStdString(), fromJson(message.value("value")));
    return {};
}

QJsonObject ControlHost::call(const QJsonObject& message) {
    Hosted* hosted = find(message.value("handle").toInt());
    if (!hosted) return failure(424, "Object required");
    platform::ObjectRef object = hosted->object;  // the call may navigate and drop the list
    platform::VariantArgs args;
    for (const QJsonValue& arg : message.value("args").toArray()) args.push_back(fromJson(arg));
    return {{"value", toJson(object->call(message.value("name").toString().toStdString(), args))}};
}

void ControlHost::layout(const QJsonObject& message) {
    const double zoom = browser_->zoomFactor();
    const QRect viewport(0, 0, int(message.value("viewWidth").toDouble() * zoom),
                         int(message.value("viewHeight").toDouble() * zoom));
    for (const QJsonValue& entry : message.value("rects").toArray()) {
        const QJsonObject r = entry.toObject();
        Hosted* hosted = find(r.value("handle").toInt());
        if (!hosted || !hosted->face) continue;
        QWidget* face = hosted->face;
        const QRect place = QRectF(r.value("x").toDouble() * zoom, r.value("y").toDouble() * zoom,
                                   r.value("w").toDouble() * zoom, r.value("h").toDouble() * zoom)
                                .toAlignedRect();
        const QRect visible = place & viewport;
        if (!r.value("shown").toBool() || visible.isEmpty()) {
            face->hide();
            continue;
        }
        face->setGeometry(place);
        // Parts scrolled out of the page's view must not cover the page's scroll bars.
        if (visible == place)
            face->clearMask();
        else
            face->setMask(QRegion(visible.translated(-place.topLeft())));
        face->show();
        face->raise();
    }
}

}  // namespace platform::ui
