#pragma once
// The toolbar: buttons with caption (with its "&" access key, which Alt presses), key,
// tool tip and a picture from an image list, reached by 1-based index or key.
#include <QToolBar>

#include "RuntimeErrorBox.h"

#include <functional>

class QAction;

namespace platform::ui {

class ImageList;

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(const QString& name, QWidget* parent = nullptr);

    void setImageList(ImageList* images) { images_ = images; }
    // Buttons.Add: returns the button's index.
    int addButton(const QString& caption, const QString& key, const QString& toolTip, int image = 0);
    int buttonCount() const { return int(buttons_.size()); }
    QAction* button(int index) const;
    int indexOf(const QString& key) const;
    QString caption(int index) const;
    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    // Presses the button as a click would.
    void click(int index);
    // The ButtonClick event: the button's index and key.
    void onButtonClick(std::function<void(int index, const QString& key)> handler) { click_ = guard(std::move(handler)); }

private:
    ImageList* images_ = nullptr;
    std::vector<QAction*> buttons_;
    QStringList keys_;
    std::function<void(int, const QString&)> click_;
};

}  // namespace platform::ui
