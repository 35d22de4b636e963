#pragma once
// The base of every form: a Qt window named as the form, with its caption, colours and
// twips geometry, and the form life cycle of the system: Load, Show (modal or not), Hide
// and Unload. Each form class exists once at a time: reach it through Forms::get<F>(),
// which loads it on first touch; Unload destroys it, so the next touch loads it anew.
#include <QDialog>
#include <QString>

class QAbstractButton;

namespace platform::ui {

class Form : public QDialog {
    Q_OBJECT
public:
    // Why a form is being unloaded, as its QueryUnload sees it.
    enum class UnloadMode { FromControlMenu = 0, FromCode = 1 };

    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setBackColor(unsigned vbColour);

    // The designed client area, in twips.
    void setClientSizeTwips(int width, int height);
    // Outer size and place in twips, as Width, Height, Left and Top of a form count them:
    // the border and title bar are taken as 90 twips across and 405 twips down.
    static constexpr int kFrameWidthTwips = 90;
    static constexpr int kFrameHeightTwips = 405;
    void setWidthTwips(int width);
    void setHeightTwips(int height);
    int widthTwips() const;
    int heightTwips() const;
    void moveTwips(int left, int top);
    void centreOver(QWidget* owner);

    // Runs the form's load handler once; Show and Forms::get do it for you.
    void load();
    bool isLoaded() const { return loaded_; }
    // Show vbModal: returns when the form is hidden or unloaded.
    void showModal();
    // Show: returns at once.
    void showModeless();
    // Unload: asks queryUnload and formUnload, then hides and destroys the form.
    // False when one of them cancelled.
    bool unload();

    // The button that Escape presses (a Cancel button); none by default.
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

protected:
    virtual void formLoad() {}
    // Return false to keep the form.
    virtual bool queryUnload(UnloadMode) { return true; }
    virtual bool formUnload() { return true; }

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool runUnload(UnloadMode mode);

    bool loaded_ = false;
    bool unloading_ = false;
    QAbstractButton* cancelButton_ = nullptr;
};

}  // namespace platform::ui
