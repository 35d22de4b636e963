#include "frmClean.h"
#include "Forms.h"

#include "ListView.h"
#include "Twips.h"

#include "MessageLoop.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace setup {

using platform::ui::placeTwips;

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QGroupBox* frame(const QString& name, QWidget* parent) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(name);
    return f;
}

void samePlace(QWidget* target, const QWidget* model) {
    const QRect place = platform::ui::twipsGeometry(model);
    placeTwips(target, place.x(), place.y(), place.width(), place.height());
}

}  // namespace

// The program's main opens this form; it joins the register of forms from here.
[[maybe_unused]] const bool frmCleanRegistered = platform::ui::Forms::registerKind<frmClean>();

frmClean::frmClean() : Form("frmClean") {
    setCaption("Mardelvo Clean Tool");
    setClientSizeTwips(6240, 4560);
    Frame1 = frame("Frame1", this);
    placeTwips(Frame1, 120, 120, 6000, 3240);
    Frame2 = frame("Frame2", this);
    placeTwips(Frame2, 120, 3600, 6000, 3240);
    Frame3 = frame("Frame3", this);
    placeTwips(Frame3, 120, 3600, 6000, 3240);
    Frame4 = frame("Frame4", this);
    placeTwips(Frame4, 120, 3600, 6000, 3240);

    Label4 = label("Label4", "Welcome to the Mardelvo Software Removal Wizard", Frame4);
    placeTwips(Label4, 240, 360, 5520, 480);
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    lblCaution = label("lblCaution", "Please shut down all currently running Mardelvo applications before you begin.", Frame4);
    lblCaution->setWordWrap(true);
    placeTwips(lblCaution, 240, 1080, 5520, 720);

    lv = new platform::ui::ListView("lv", Frame1);
    lv->addColumn("Product", 5400);
    lv->setCheckboxes(true);
    placeTwips(lv, 120, 240, 5760, 2880);

    Check1 = new QCheckBox("Clean Registry Values && Main Programs", Frame2);
    Check1->setObjectName("Check1");
    placeTwips(Check1, 360, 480, 5400, 360);
    Check2 = new QCheckBox("Remove Install Folder", Frame2);
    Check2->setObjectName("Check2");
    placeTwips(Check2, 360, 1080, 5400, 360);
    Check3 = new QCheckBox("Remove All Shared Programs ", Frame2);
    Check3->setObjectName("Check3");
    placeTwips(Check3, 360, 1680, 5400, 360);

    Label1 = label("Label1", "Cleaning...", Frame3);
    placeTwips(Label1, 240, 360, 5520, 360);
    lblOut = label("lblOut", "", Frame3);
    lblOut->setWordWrap(true);
    placeTwips(lblOut, 240, 840, 5520, 1200);
    Label3 = label("Label3", "Cleaning...", Frame3);
    placeTwips(Label3, 240, 2280, 5520, 360);

    Label2 = label("Label2", "", this);
    placeTwips(Label2, 120, 3420, 6000, 300);
    cmdBack = new QPushButton("<  &Back", this);
    cmdBack->setObjectName("cmdBack");
    placeTwips(cmdBack, 2160, 3960, 1200, 420);
    cmdOK = new QPushButton("&Next  >", this);
    cmdOK->setObjectName("cmdOK");
    placeTwips(cmdOK, 3480, 3960, 1200, 420);
    cmdExit = new QPushButton("E&xit", this);
    cmdExit->setObjectName("cmdExit");
    placeTwips(cmdExit, 4920, 3960, 1200, 420);
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    setCancelButton(cmdExit);

    remover_.hooks.showOut = [this](const std::string& text) { paintNow(lblOut, text); };
    remover_.hooks.showStatus = [this](const std::string& text) { paintNow(Label2, text); };
}

void frmClean::formLoad() {
    step_ = -1;
    Check1->setChecked(true);
    Label2->setText("    Click 'Next' to begin");
    samePlace(Frame4, Frame1);
    lv->clearItems();
    remover_.DetectProducts();
    for (const auto& record : remover_.products()) lv->addItem(QString::fromStdString(record.pname));
    cmdBack->setEnabled(false);
    Frame3->hide();
    Frame2->hide();
    Frame1->hide();
    Frame4->show();
}

void frmClean::cmdOK_Click() {
    step_ = std::min(step_ + 1, 2);
    if (step_ == 0) {
        Frame1->show();
        Frame4->hide();
        Label2->setText("    Check Product(s) to Remove");
    } else if (step_ == 1) {
        bool anyTicked = false;
        for (int i = 1; i <= lv->itemCount(); ++i) anyTicked = anyTicked || lv->checked(i);
        if (!anyTicked) {
            step_ = 0;
            return;
        }
        cmdBack->setEnabled(true);
        samePlace(Frame2, Frame1);
        Label2->setText("    Check Item(s) to Remove");
        Frame2->show();
        Frame1->hide();
    } else {
        if (!Check1->isChecked() && !Check2->isChecked() && !Check3->isChecked()) {
            step_ = 1;
            return;
        }
        samePlace(Frame3, Frame2);
        Frame3->show();
        Frame2->hide();
        Frame1->hide();
        Label2->setText("    ");
        runRemoval();
    }
}

void frmClean::cmdBack_Click() {
    if (step_ != 1) return;
    step_ = 0;
    cmdBack->setEnabled(false);
    samePlace(Frame1, Frame2);
    Label2->setText("    Check Product(s) to Remove");
    Frame1->show();
    Frame2->hide();
}

void frmClean::runRemoval() {
    cmdBack->setEnabled(false);
    cmdOK->setEnabled(false);
    RemovalOptions options;
    options.registryAndPrograms = Check1->isChecked();
    options.installFolder = Check2->isChecked();
    options.sharedPrograms = Check3->isChecked();
    std::vector<std::size_t> ticked;
    // Row i (1-based) belongs to the i-th product record.
    for (int i = 1; i <= lv->itemCount(); ++i)
        if (lv->checked(i)) ticked.push_back(static_cast<std::size_t>(i - 1));
    remover_.run(ticked, options);
    Label3->setText("Done");
}

void frmClean::paintNow(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->repaint();
    platform::doEvents();
}

}  // namespace setup
