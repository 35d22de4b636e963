#include "frmSupport.h"
#include "RuntimeErrorBox.h"
#include "frmInstall.h"

#include "Forms.h"
#include "Twips.h"

#include "Process.h"

#include <QLabel>
#include <QPushButton>

namespace setup {

using platform::ui::placeTwips;

namespace {

QLabel* linkLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(QString("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

frmSupport::frmSupport() : Form("frmSupport") {
    setCaption("Mardelvo Support - Requirements");
    setClientSizeTwips(6600, 4560);
    lblcomment = new QLabel(this);
    lblcomment->setObjectName("lblcomment");
    lblcomment->setWordWrap(true);
    lblcomment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblcomment, 240, 240, 6120, 2280);
    Label1 = linkLabel("Label1", "Click this link to launch Mardelvo Support Page,", this);
    placeTwips(Label1, 240, 2640, 6120, 300);
    Label2 = linkLabel("Label2", "then select the Product and System Requirements.", this);
    placeTwips(Label2, 240, 2940, 6120, 300);
    Label3 = linkLabel("Label3", "All internet links to required software are here, ready to be downloaded and installed.", this);
    Label3->setWordWrap(true);
    placeTwips(Label3, 240, 3240, 6120, 480);
    for (QLabel* label : {Label1, Label2, Label3})
        connect(label, &QLabel::linkActivated, this, platform::ui::guard([this] { linkClick(); }));
    cmdExit = new QPushButton("&OK", this);
    cmdExit->setObjectName("cmdExit");
    placeTwips(cmdExit, 2700, 3900, 1200, 420);
    connect(cmdExit, &QPushButton::clicked, this, platform::ui::guard([this] { unload(); }));
    setCancelButton(cmdExit);
}

void frmSupport::formLoad() {
    const Installer& installer = platform::ui::Forms::get<frmInstall>().installer();
    if (!installer.str1.empty()) {
        lblcomment->setText(QString::fromStdString("Based on a software SCAN, you require the following software:\r\n\r\n" +
                                                   installer.str1));
    } else {
        lblcomment->setText(QString::fromStdString("      No extra software NEEDED was detected,\r\n"
                                                   "      BUT, you can view the support software at\r\n"
                                                   "      " + installer.supportPage + " or click the link above."));
    }
}

void frmSupport::linkClick() {
    const Installer& installer = platform::ui::Forms::get<frmInstall>().installer();
    if (installer.iepath.empty()) return;
    platform::ProgramStart start;
    start.arguments = {installer.iepath, installer.supportPage};
    start.style = platform::WindowStyle::Normal;
    platform::startProgram(start);
}

}  // namespace setup
