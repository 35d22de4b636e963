#include "frmBuckets.h"
#include "RuntimeErrorBox.h"

#include "FieldValidation.h"
#include "Forms.h"
#include "ListHelpers.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "SettingsStore.h"
#include "Strings.h"
#include "Twips.h"
#include "frmCreate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace archivectl {

namespace {

using platform::ui::placeTwips;

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

frmBuckets::frmBuckets() : Form("frmBuckets") {
    setCaption("Custom Folders - Categories");
    setClientSizeTwips(6300, 3360);
    validation_ = new FieldValidation(this);
    for (int i = 0; i < 12; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString("txtFld%1").arg(i));
        const int column = i / 6;
        const int row = i % 6;
        auto* number = new QLabel(QString::number(i + 1) + ".", this);
        placeTwips(number, 120 + column * 3120, 180 + row * 390, 360, 285);
        placeTwips(field, 480 + column * 3120, 150 + row * 390, 2520, 315);
        txtFld[static_cast<std::size_t>(i)] = field;
        validation_->add(field, [this, i] { return txtFld_Validate(i); });
        field->installEventFilter(this);
    }
    for (int i = 1; i < 12; ++i) setTabOrder(txtFld[static_cast<std::size_t>(i - 1)], txtFld[static_cast<std::size_t>(i)]);
    chkBuckets = new QCheckBox("Custom Folders", this);
    chkBuckets->setObjectName("chkBuckets");
    placeTwips(chkBuckets, 480, 2580, 2000, 285);
    chkBuckets->installEventFilter(this);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    placeTwips(cmdOK, 3720, 2520, 1125, 435);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    placeTwips(cmdCancel, 4980, 2520, 1125, 435);
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    setTabOrder(txtFld[11], chkBuckets);
    setTabOrder(chkBuckets, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCancel_Click(); }));
}

void frmBuckets::formLoad() {
    frmCreate& form = platform::ui::Forms::get<frmCreate>();
    const ModuleState& state = moduleState();
    try {
        form.loadCourseDirs(form.txtCourse->text().toStdString(), form.txtMainDir->text().toStdString());
    } catch (const std::exception&) {
    }
    for (int j = 1; j <= 12; ++j)
        txtFld[static_cast<std::size_t>(j - 1)]->setText(QString::fromStdString(state.customFolders[static_cast<std::size_t>(j)]));
    chkBuckets->setChecked(form.lblCF->text() == "On");
}

bool frmBuckets::txtFld_Validate(int index) {
    QLineEdit* field = txtFld[static_cast<std::size_t>(index)];
    moduleState().validationError = false;
    const QString named = field->text().replace(' ', '_');
    if (named != field->text()) field->setText(named);
    if (ValidName(named.toStdString(), kCustomFolderCharacters)) return true;
    platform::MsgBox("Bad Data.\r\nPlease check your data for valid characters.", platform::vbCritical,
                     "Input Text Validation");
    moduleState().validationError = true;
    return false;
}

void frmBuckets::cmdOK_Click() {
    for (int i = 0; i < 12; ++i) {
        QLineEdit* field = txtFld[static_cast<std::size_t>(i)];
        if (ValidName(field->text().toStdString(), kCustomFolderCharacters)) continue;
        platform::MsgBox(
            "Folder Name contains illegal characters or has a length greater than 64 chars.\r\n"
            "Please use a underscore instead of a space.",
            platform::vbCritical, "Name Validation Error");
        if (field->text().contains(' ')) field->setText(field->text().replace(' ', '_'));
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    frmCreate& form = platform::ui::Forms::get<frmCreate>();
    BucketsFormFields buckets;
    buckets.chkBuckets = chkBuckets->isChecked() ? 1 : 0;
    for (int i = 0; i < 12; ++i) buckets.txtFld[static_cast<std::size_t>(i)] = txtFld[static_cast<std::size_t>(i)]->text().toStdString();
    form.saveBuckets(form.txtCourse->text().toStdString(), form.txtMainDir->text().toStdString(), buckets);

    ModuleState& state = moduleState();
    state.runPending = true;
    state.useCustomFolders = buckets.chkBuckets > 0;
    form.showCustomFolders(state.useCustomFolders);
    unload();
}

void frmBuckets::cmdCancel_Click() { unload(); }

bool frmBuckets::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == chkBuckets) {
                if (usable(cmdOK)) cmdOK->setFocus(Qt::TabFocusReason);
                return true;
            }
            for (int i = 0; i < 12; ++i) {
                if (watched != txtFld[static_cast<std::size_t>(i)]) continue;
                if (!txtFld_Validate(i)) return true;
                QWidget* next = i < 11 ? static_cast<QWidget*>(txtFld[static_cast<std::size_t>(i + 1)]) : chkBuckets;
                if (usable(next)) next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(watched, event);
}

}  // namespace archivectl
