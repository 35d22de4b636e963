// The program itself: installed into a fresh environment root by the set-up script, started
// as a child process, it shows its window with the hosted control and closes normally.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(VellumoProgramTest, StartsInAPreparedEnvironmentAndShowsItsWindow) {
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELLUMO_ROOT", root.path());
    environment.insert("VELLUMO_BUILD", VELLUMO_BUILD_DIR);

    QProcess prepare;
    prepare.setProcessEnvironment(environment);
    prepare.setProcessChannelMode(QProcess::MergedChannels);
    prepare.start("/bin/bash", {QString(VELLUMO_SOURCE_DIR) + "/scripts/prepare-environment.sh"});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAll().toStdString();

    const QString program = root.path() + "/drive_c/Program Files/Vellumo/Vellumo.exe";
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    const QString shot = QString(VELLUMO_SCREENSHOTS) + "/main-program.png";
    QDir().mkpath(VELLUMO_SCREENSHOTS);
    QFile::remove(shot);
    environment.insert("VELLUMO_SCREENSHOT", shot);
    if (!environment.contains("DISPLAY") || environment.value("QT_QPA_PLATFORM").isEmpty())
        environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess vellumo;
    vellumo.setProcessEnvironment(environment);
    vellumo.setProcessChannelMode(QProcess::MergedChannels);
    vellumo.start(program, {});
    ASSERT_TRUE(vellumo.waitForStarted(10000));
    ASSERT_TRUE(vellumo.waitForFinished(60000)) << "Vellumo did not close after its screenshot";
    const std::string output = vellumo.readAll().toStdString();
    EXPECT_EQ(vellumo.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(vellumo.exitCode(), 0) << output;
    // No message box: the control found its library, program folder and browser program.
    EXPECT_EQ(output.find("Internet Explorer Path Unknown"), std::string::npos) << output;
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_EQ(picture.size(), QSize(312, 163));
}

}  // namespace
