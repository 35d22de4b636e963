/*
 * Replaces a widget's mouse presses with a callback by means of a Qt event filter; other events
 * take their normal course.
 */
#include "MousePressFilter.h"

#include "RuntimeErrorBox.h"

#include <QEvent>
#include <QMouseEvent>

namespace controlcommon {

namespace {

class MousePressFilter : public QObject {
public:
    // The widget is also the QObject parent, so the filter and its handler are deleted with it.
    MousePressFilter(QWidget* widget, std::function<void(Qt::MouseButton)> handler)
        : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        platform::ui::guarded([&] { handler_(button); });
        // Returning true ends delivery, so the widget's own mousePressEvent does not run, even if
        // the handler threw.
        return true;
    }

private:
    std::function<void(Qt::MouseButton)> handler_;
};

}  // namespace

void onMousePress(QWidget* widget, std::function<void(Qt::MouseButton)> handler) {
    widget->installEventFilter(new MousePressFilter(widget, std::move(handler)));
}

}  // namespace controlcommon
