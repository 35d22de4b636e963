#pragma once
// The leave checks of a form's fields: when the focus is about to move from a checked field to
// another control of the same window, the field's check runs, and a failed check puts the
// focus back into the field. Focus moving to another window (a message box) checks nothing.
#include <QObject>

#include <functional>
#include <map>

class QWidget;

namespace archivectl {

class FieldValidation : public QObject {
    Q_OBJECT
public:
    explicit FieldValidation(QWidget* window);

    // check returns false to keep the focus in field.
    void add(QWidget* field, std::function<bool()> check);
    // The checked field that widget is, or lies inside; nullptr when none.
    QWidget* fieldOf(QWidget* widget) const;
    // A check failed at the last focus move: a button clicked then must not act.
    bool refused() const { return refused_; }

private:
    void focusChanged(QWidget* old, QWidget* now);

    QWidget* window_;
    std::map<QWidget*, std::function<bool()>> checks_;
    bool checking_ = false;
    bool refused_ = false;
};

}  // namespace archivectl
