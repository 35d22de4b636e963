#include "FieldValidation.h"

#include <QApplication>
#include <QWidget>

namespace archivectl {

FieldValidation::FieldValidation(QWidget* window) : QObject(window), window_(window) {
    connect(qApp, &QApplication::focusChanged, this, &FieldValidation::focusChanged);
}

void FieldValidation::add(QWidget* field, std::function<bool()> check) { checks_[field] = std::move(check); }

QWidget* FieldValidation::fieldOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != window_; w = w->parentWidget())
        if (checks_.count(w)) return w;
    return nullptr;
}

void FieldValidation::focusChanged(QWidget* old, QWidget* now) {
    if (checking_) return;
    QWidget* field = fieldOf(old);
    if (!field || !now || !window_->isAncestorOf(now) || fieldOf(now) == field) {
        refused_ = false;
        return;
    }
    checking_ = true;
    const bool passed = checks_[field]();
    refused_ = !passed;
    if (!passed && field->isVisible() && field->isEnabled()) field->setFocus(Qt::OtherFocusReason);
    checking_ = false;
}

}  // namespace archivectl
