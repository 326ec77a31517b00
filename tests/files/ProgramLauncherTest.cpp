// The real launcher: arguments reach the program byte for byte and no shell runs.
#include "platform/launch/ProgramLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// TAVELIN_ARGV_WRITER is the path of the helper program that writes its arguments, each ended by
// NUL, into a file.
const QString Helper = QStringLiteral(TAVELIN_ARGV_WRITER);

// It polls every 20 ms for up to 10 s. The helper renames its finished file into place, so a file
// that exists is complete. On timeout the result is empty and the comparison fails.
QByteArray waitForFile(const QString& path) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each path would run "touch" on the marker if a shell read it; the last ones are neither files
// nor paths at all. The helper's output must be exactly the UTF-8 path and one NUL, so the path
// arrived as one argument.
TEST(ProgramLauncher, HostilePathsArriveAsOneUnchangedArgument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("x"));
    const QStringList paths = {
        dir.filePath(QStringLiteral("Verse mit Blanks.txt")),
        dir.filePath(QStringLiteral("\"Anführung\" 'einfach'.rtf")),
        dir.filePath(QStringLiteral("$(touch %1).txt")).arg(marker),
        QStringLiteral("$(touch %1)").arg(marker),
        QStringLiteral("`touch %1`").arg(marker),
        QStringLiteral("a; touch %1; b").arg(marker),
        QStringLiteral("Zeile1\nZeile2\r\n| touch %1 &").arg(marker),
        QStringLiteral("Größe äöü ß €.htm"),
        QStringLiteral("*"),
        QStringLiteral("-"),
    };
    QtProgramLauncher launcher;
    int n = 0;
    for (const QString& p : paths) {
        const QString out = dir.filePath(QStringLiteral("argv%1").arg(n++));
        // The helper, its output file and the path are three separate arguments.
        ASSERT_TRUE(launcher.start({Helper, out, p})) << p.toStdString();
        EXPECT_EQ(waitForFile(out), p.toUtf8() + '\0') << p.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(marker)) << "a shell ran";
}

// The first candidate's program does not exist, so start fails, and launchFirst goes on to the
// copy of the helper found on PATH.
TEST(ProgramLauncher, MissingCandidateFailsAndTheNextStarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The helper found on PATH by its bare name, as the real candidates are.
    ASSERT_TRUE(QFile::copy(Helper, dir.filePath(QStringLiteral("tavelin-argv-writer"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("tavelin-argv-writer")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The folder is put in front of PATH, so the bare name finds the copy; the old value is set
    // back at the end.
    qputenv("PATH", dir.path().toUtf8() + ':' + oldPath);

    const QString out = dir.filePath(QStringLiteral("argv"));
    const QString target = QStringLiteral("/home/u/Mein Ordner/$(touch x);.txt");
    QtProgramLauncher launcher;
    const files::LaunchResult r =
        launchFirst(launcher, {{QStringLiteral("tavelin-not-installed-program"), target},
                               {QStringLiteral("tavelin-argv-writer"), out, target}});
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(waitForFile(out), target.toUtf8() + '\0');

    const files::LaunchResult none =
        launchFirst(launcher, {{QStringLiteral("tavelin-not-installed-program")}, {QString()}, {}});
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(launcher.start({dir.filePath(QStringLiteral("argv"))})); // not executable
    qputenv("PATH", oldPath);
}
