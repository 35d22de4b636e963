// Every form of the system, laid out at the font the window layer chooses: a caption, label,
// button, list entry or column header that does not fit its control fails the test. The walk
// takes the forms from the register of form classes (Forms::kinds), which every class that
// is loaded through Forms::get joins, in this program and in the two control libraries once
// they are opened; forms added later are covered without a change here. A picture of every
// form goes to the build's screenshots folder.
#include "ClassRegistry.h"
#include "Environment.h"
#include "Forms.h"
#include "PathMapper.h"
#include "Profile.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "SystemFont.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ui::Forms;

namespace {

// The archive control and the file-manager control: creating them opens their libraries.
const char* const kArchiveControl = "{56C1C3D4-BCD8-42E3-9D88-A4FB1668E789}";
const char* const kFileManagerControl = "{53914959-DE99-46BC-8D09-372E40716132}";

// A caption as drawn: "&&" is "&", a single "&" marks the access key and takes no room.
QString drawnText(QString text) {
    text.replace("&&", QChar(0x1));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text;
}

struct Misfit {
    std::string control;
    std::string text;
    int needed;
    int room;
};

class LayoutCheck {
public:
    explicit LayoutCheck(const std::string& form) : form_(form) {}
    const std::vector<Misfit>& misfits() const { return misfits_; }

    void check(QWidget* w) {
        if (w->width() <= 0 || w->height() <= 0) return;
        if (auto* label = qobject_cast<QLabel*>(w)) return checkLabel(label);
        if (auto* combo = qobject_cast<QComboBox*>(w)) return checkCombo(combo);
        if (auto* header = qobject_cast<QHeaderView*>(w)) return checkHeader(header);
        if (auto* box = qobject_cast<QGroupBox*>(w)) return checkGroupBox(box);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return checkButton(button);
    }

private:
    void misfit(const QWidget* w, const QString& text, int needed, int room) {
        misfits_.push_back({name(w), text.toStdString(), needed, room});
    }
    std::string name(const QWidget* w) const {
        const QString object = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        return form_ + "." + object.toStdString();
    }
    void fits(const QWidget* w, const QString& text, int width, int room, int height, int roomHeight) {
        if (width > room) misfit(w, text, width, room);
        if (height > roomHeight) misfit(w, text + " (height)", height, roomHeight);
    }

    void checkLabel(QLabel* label) {
        const QString text = label->textFormat() == Qt::RichText ? QString() : drawnText(label->text());
        if (text.trimmed().isEmpty() || (label->pixmap().isNull() == false)) return;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            // A word longer than the line is cut, and lines below the control are lost.
            fits(label, text, needed.width(), room.width(), needed.height(), room.height());
            return;
        }
        const QRect needed = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        fits(label, text, needed.width(), room.width(), needed.height(), room.height());
    }

    void checkButton(QAbstractButton* button) {
        const QString text = drawnText(button->text());
        if (text.trimmed().isEmpty()) return;
        const QFontMetrics metrics(button->font());
        const int textWidth = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text).width();
        int width = textWidth;
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        QStyle* style = button->style();
        if (qobject_cast<QCheckBox*>(button))
            width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        else if (qobject_cast<QRadioButton*>(button))
            width += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        else
            width += iconWidth + 4;  // the frame of a push button
        fits(button, text, width, button->width(), metrics.height(), button->height());
    }

    void checkCombo(QComboBox* combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            fits(combo, text, metrics.horizontalAdvance(text), field.width(), metrics.height(), field.height());
        }
    }

    void checkHeader(QHeaderView* header) {
        if (header->isHidden() && !header->parentWidget()) return;
        const QFontMetrics metrics(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QAbstractItemModel* model = header->model();
        if (!model) return;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
            const QString text = model->headerData(section, header->orientation()).toString();
            if (text.isEmpty()) continue;
            fits(header, text, metrics.horizontalAdvance(text) + margin, header->sectionSize(section),
                 metrics.height(), header->height());
        }
    }

    void checkGroupBox(QGroupBox* box) {
        const QString text = drawnText(box->title());
        if (text.isEmpty()) return;
        const QFontMetrics metrics(box->font());
        fits(box, text, metrics.horizontalAdvance(text) + 8, box->width(), metrics.height(), box->height());
    }

    std::string form_;
    std::vector<Misfit> misfits_;
};

class FormLayoutTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
        const std::string programFolder = "C:\\Program Files\\Vellumo\\";
        platform::registry::setValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe",
                                     "", programFolder + "Vellumo.exe");
        const fs::path program = platform::hostPath(programFolder);
        fs::create_directories(program);
        fs::copy(fs::path(VELLUMO_SOURCE_DIR) / "assets" / "program", program,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        platform::WritePrivateProfileString("Mardelvo", "ie", platform::windowsPath(std::string(VELLUMO_BIN_DIR) + "/vbrowser"),
                                            "mv.ini");
        for (const char* library : {"libCindral.so", "libMVVellumoFtp.so", "libMVKestrin.so"})
            ASSERT_TRUE(platform::registerLibrary(std::string(VELLUMO_BIN_DIR) + "/" + library)) << library;
    }
};

}  // namespace

TEST_F(FormLayoutTest, EveryTextFitsItsControlAtTheSystemFont) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    // The two libraries open, their forms join the register.
    const platform::ObjectRef archiveControl = platform::createObject(kArchiveControl);
    const platform::ObjectRef fileManagerControl = platform::createObject(kFileManagerControl);

    const QString shots = QString(VELLUMO_SCREENSHOTS) + "/forms";
    QDir().mkpath(shots);
    std::vector<std::string> walked;
    for (const Forms::Kind& kind : Forms::kinds()) {
        SCOPED_TRACE(kind.name);
        platform::ui::Form* form = nullptr;
        try {
            form = &kind.load();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << kind.name << " cannot be loaded: " << failure.what();
            continue;
        }
        walked.push_back(kind.name);
        form->ensurePolished();
        LayoutCheck check(kind.name);
        for (QWidget* control : form->findChildren<QWidget*>()) {
            // Controls the form keeps out of sight (other modes, off the visible area) are
            // checked as well: they show in another mode.
            control->ensurePolished();
            check.check(control);
        }
        for (const Misfit& m : check.misfits())
            ADD_FAILURE() << m.control << ": \"" << m.text << "\" needs " << m.needed << " px, has " << m.room;
        QString file = QString::fromStdString(kind.name);
        file.replace("::", "-");
        EXPECT_TRUE(form->grab().save(shots + "/" + file + ".png")) << kind.name;
    }
    // The program's, the installer's, the removal tool's and both libraries' forms.
    for (const char* expected : {"mainprog::frmVellumo", "archivectl::frmCreate", "archivectl::frmViewer",
                                 "filemanager::frmServer", "setup::frmInstall", "setup::frmClean", "ftpclient::frmAbout"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), expected), walked.end()) << expected;

    for (platform::ui::Form* form : Forms::loaded()) form->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
