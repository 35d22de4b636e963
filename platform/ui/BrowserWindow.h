#pragma once
// The browser in a window of its own: the stand-in for the outside browser that the
// system starts with a page address. The window's caption follows the page's title.
#include <QMainWindow>

namespace platform::ui {

class BrowserWidget;

class BrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget* parent = nullptr);
    BrowserWidget& browser() { return *browser_; }

private:
    BrowserWidget* browser_;
};

}  // namespace platform::ui
