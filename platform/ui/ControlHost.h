#pragma once
// The controls hosted in the page that a browser widget shows. It answers the messages of
// the page's hosting script: creates a registered control for an OBJECT element (on pages
// that may host controls), reads, writes and calls its members, keeps each control's face
// over its element and delivers the control's events to the page's handlers for that
// element. A new document drops the controls of the one before.
#include "Dispatch.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

class BrowserWidget;

class ControlHost {
public:
    struct Hosted {
        int handle = 0;
        QString elementId;
        std::string classId;  // "{...}"
        platform::ObjectRef object;
        QPointer<QWidget> face;
    };

    explicit ControlHost(BrowserWidget* browser);
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // One message of the hosting script; returns the reply text.
    QString handleMessage(const QUrl& frameOrigin, const QString& message);
    const std::vector<Hosted>& controls() const { return controls_; }
    // The control of the element with this id, or nullptr.
    platform::ObjectRef control(const QString& elementId) const;
    QWidget* face(const QString& elementId) const;
    void clear();

private:
    QJsonObject create(const QUrl& frameOrigin, const QJsonObject& message);
    QJsonObject get(const QJsonObject& message);
    QJsonObject put(const QJsonObject& message);
    QJsonObject call(const QJsonObject& message);
    void layout(const QJsonObject& message);
    // Connects the control's events to the page's handlers for its element.
    void adviseEvents(Hosted& hosted);
    Hosted* find(int handle);
    platform::Variant fromJson(const QJsonValue& value);
    QJsonValue toJson(const platform::Variant& value) const;

    BrowserWidget* browser_;
    std::vector<Hosted> controls_;
    QString document_;
    int nextHandle_ = 1;
};

// "clsid:53914959-DE99-46BC-8D09-372E40716132" -> "{53914959-DE99-46BC-8D09-372E40716132}"; "" when malformed.
std::string classIdOfClsidAttribute(const QString& attribute);

}  // namespace platform::ui
