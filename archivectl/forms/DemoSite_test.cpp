// The demo site of the README as a teacher meets it on two days: an archive made over secure
// FTP while the demo runs, the demo stopped and started again, and the archive still reached
// at the same addresses with the host key trusted the first time.
#include "VellumoFtp.h"
#include "frmCreate.h"

#include "ModuleState.h"
#include "NewArchiveTyping.h"
#include "ProgramFolderFixture.h"
#include "HttpFetch.h"
#include "ScriptedDialogs.h"

#include "Forms.h"

#include <QCheckBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using archivectl::frmCreate;
using archivectl::VellumoFtpFace;
using platform::ui::Forms;

using testsupport::fetch;

namespace {

// A port that nothing listens on now, below the ports the system hands out for port 0: the
// demo is stopped and started again on the same ports, and the servers of tests running
// alongside (which take port 0) must not land on one of them in between.
int freePort() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> ports(20000, 32000);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpServer probe;
        const int port = ports(random);
        if (probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return port;
    }
    return 0;
}

class DemoSiteTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ftpPort = freePort();
        sftpPort = freePort();
        httpPort = freePort();
        ASSERT_TRUE(ftpPort && sftpPort && httpPort);
    }
    void TearDown() override {
        stopDemo();
        archivectl::moduleState().ftpSession.reset();
        ProgramFolderTest::TearDown();
    }

    // scripts/demo-site.sh without a command, until it has printed the login; its output.
    std::string startDemo(int exitExpected = -1) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELLUMO_ROOT", QString::fromStdString(root()));
        environment.insert("VELLUMO_DEMO_FTP_PORT", QString::number(ftpPort));
        environment.insert("VELLUMO_DEMO_SFTP_PORT", QString::number(sftpPort));
        environment.insert("VELLUMO_DEMO_HTTP_PORT", QString::number(httpPort));
        demo.setProcessEnvironment(environment);
        demo.start("bash", {QString(VELLUMO_SOURCE_DIR) + "/scripts/demo-site.sh"});
        if (!demo.waitForStarted(30000)) return {};
        std::string output;
        for (int turn = 0; turn < 100 && output.find("Password:") == std::string::npos; ++turn) {
            if (!demo.waitForReadyRead(60000) && demo.state() != QProcess::Running) break;
            output += demo.readAllStandardOutput().toStdString();
        }
        if (exitExpected >= 0) {
            demo.waitForFinished(30000);
            EXPECT_EQ(demo.exitCode(), exitExpected);
            return demo.readAllStandardError().toStdString();
        }
        return output;
    }
    void stopDemo() {
        if (demo.state() == QProcess::NotRunning) return;
        demo.terminate();
        demo.waitForFinished(30000);
    }

    std::string webAddress() const { return "http://127.0.0.1:" + std::to_string(httpPort); }

    // Hosts the control, presses one of its buttons and lets act work on the form it shows.
    void withForm(QPushButton* VellumoFtpFace::*button, const std::function<void(frmCreate&)>& act) {
        archivectl::VellumoFtp control;
        QWidget host;
        control.face()->setParent(&host);
        host.show();
        QTimer::singleShot(0, &host, [&] {
            frmCreate& form = Forms::get<frmCreate>();
            act(form);
            form.cmdExit->click();
        });
        (control.faceWidget()->*button)->click();
        control.face()->setParent(nullptr);
    }

    int ftpPort = 0, sftpPort = 0, httpPort = 0;
    QProcess demo;
};

}  // namespace

TEST_F(DemoSiteTest, AnArchiveMadeInOneRunIsReachedInTheNext) {
    std::string login = startDemo();
    // Other tests take free ports too: one of the chosen ones may have gone meanwhile.
    for (int again = 0; again < 3 && login.find("Password:") == std::string::npos; ++again) {
        stopDemo();
        ftpPort = freePort();
        sftpPort = freePort();
        httpPort = freePort();
        login = startDemo();
    }
    ASSERT_NE(login.find("127.0.0.1:" + std::to_string(sftpPort)), std::string::npos) << login;
    ASSERT_NE(login.find(webAddress()), std::string::npos) << login;

    vellumo::test::ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbYes);  // the demo's host key, the first time
    withForm(&VellumoFtpFace::cmdCreate, [&](frmCreate& form) {
        archivectl::test::typeNewArchive(form, "127.0.0.1:" + std::to_string(sftpPort), "teacher", "s3cret-pw",
                                         webAddress());
        form.chkSecure->setChecked(true);
        form.cmdGo->click();
    });
    ASSERT_GE(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes().front().title, "Unknown Host Key");
    EXPECT_EQ(dialogs->last().title, "Create Framework") << dialogs->last().prompt;

    // The next day: the same addresses, the host key already trusted.
    stopDemo();
    EXPECT_TRUE(fetch(webAddress() + "/VL/MATH_101/fall_term/update.htm").empty());
    startDemo();
    dialogs->clear();
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        EXPECT_EQ(form.cbDir->text(), "MATH_101");
        form.cmdGo->click();
    });
    ASSERT_EQ(dialogs->boxes().size(), 1u) << dialogs->boxes().front().title;
    EXPECT_EQ(dialogs->last().prompt, "Done.");
    EXPECT_NE(fetch(webAddress() + "/VL/MATH_101/fall_term/update.htm").find("VLFtp1"), std::string::npos);
}

TEST_F(DemoSiteTest, APortInUseStopsTheDemoWithAMessageThatNamesIt) {
    QTcpServer holder;  // the first server's port, so that the message is this one's
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, static_cast<quint16>(ftpPort)));
    const std::string message = startDemo(1);
    EXPECT_NE(message.find("The demo's FTP port " + std::to_string(ftpPort) + " is in use by another program"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("VELLUMO_DEMO_FTP_PORT=<port>"), std::string::npos) << message;
}
