// The built program on a display, shown an HTML verse file and drawing a few verses on
// its own, prints nothing from start to end: whatever a user who starts it from a
// terminal would see there is a fault.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <csignal>
#include <unistd.h>

#include "ProgramRun.h"

namespace {

const QString ProgramFolder = QStringLiteral(TAVELIN_PROGRAM_DIR);
// The page the HTML window writes for each verse it shows.
const QString ShownPage = ProgramFolder + QStringLiteral("/Tavelin.htm");

// A user's environment: nothing that asks Qt or Chromium for more output. As root,
// as the suite runs, Chromium's sandbox cannot start; it is turned off with
// Chromium's own switch, which a user's normal run does not need.
QProcessEnvironment userEnvironment(const ProgramHome& home) {
    QProcessEnvironment env = home.environment();
    for (const char* name : {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS",
                             "QT_LOGGING_RULES", "QT_DEBUG_PLUGINS", "QT_MESSAGE_PATTERN"})
        env.remove(QString::fromLatin1(name));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    return env;
}

qint64 shownPageStamp() {
    const QFileInfo page(ShownPage);
    return page.exists() ? page.lastModified().toMSecsSinceEpoch() : 0;
}

TEST(QuietRun, AnHtmlFileShownAndAFewVersesDrawnPrintNothing) {
    ProgramHome home;
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The standard HTML file as start file, and a new verse drawn every two seconds.
    settings.write("[Optionen]\nStartdatei Ein/Aus=1\nStartdatei=" + ProgramFolder.toUtf8() +
                   "/TIPP_DES_TAGES.HTM\nSekunden=1\n<>Nächster Vers=0\n");
    settings.close();

    const qint64 before = shownPageStamp();
    QProcess program;
    program.setProcessEnvironment(userEnvironment(home));
    program.start(QStringLiteral(TAVELIN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());

    // The first page and three more verses, each written as its own page.
    QSet<qint64> pages;
    QElapsedTimer t;
    t.start();
    while (pages.size() < 4 && t.elapsed() < 30000 && program.state() == QProcess::Running) {
        const qint64 stamp = shownPageStamp();
        if (stamp != before) pages.insert(stamp);
        program.waitForFinished(100);
    }
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_GE(pages.size(), 4) << "verses shown: " << pages.size();

    // Ended as the desktop ends a session: the window closes as the user closes it.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).toStdString(), "");
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()).toStdString(), "");
}

} // namespace
