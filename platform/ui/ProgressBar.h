#pragma once
// The progress bar with Min, Max and Value. Value outside Min..Max raises run-time
// error 380 ("Invalid property value"), as the system's control does.
#include <QProgressBar>

namespace platform::ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(const QString& name, QWidget* parent = nullptr);

    int min() const { return minimum(); }
    int max() const { return maximum(); }
    void setMin(int value);
    void setMax(int value);
    int value() const { return QProgressBar::value(); }
    void setValue(int value);
};

}  // namespace platform::ui
