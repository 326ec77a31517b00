// "Jeder Vers einmal" and "Vers des Tages" on the command line: the round goes on
// across starts of the program, two programs drawing at once share it, a damaged or
// unwritable round file does not stop the draw, and --heute gives the same verse on
// every start.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A home with "Jeder Vers einmal" on and a verse file of `count` numbered lines.
struct RoundHome {
    ProgramHome home;
    QString file;
    explicit RoundHome(int count, const QByteArray& options = "Jeder Vers einmal=1\n") {
        writeFile(home.settingsFile(), "[Optionen]\n" + options);
        QByteArray lines;
        for (int i = 1; i <= count; ++i)
            lines += "Vers Nummer " + QByteArray::number(i) + "\n";
        file = writeFile(home.path() + QStringLiteral("/verse.txt"), lines);
    }
    QString draw() const {
        const ProgramResult r = home.run({QStringLiteral("--vers"), file});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }
    QString stateFolder() const { return home.path() + QStringLiteral("/.local/state/Tavelin"); }
};

TEST(EveryVerseOnce, GoesOnAcrossStartsAndBeginsANewRound) {
    RoundHome h(6);
    QSet<QString> seen;
    QString last;
    for (int i = 0; i < 6; ++i) {
        last = h.draw();
        EXPECT_TRUE(last.startsWith(QStringLiteral("Vers Nummer "))) << last.toStdString();
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 6);
    // The new round does not open with the verse just shown.
    EXPECT_NE(h.draw(), last);
    // One small file, beside its lock.
    const QStringList rounds = QDir(h.stateFolder()).entryList({QStringLiteral("*.runde")});
    ASSERT_EQ(rounds.size(), 1);
    EXPECT_LT(QFileInfo(h.stateFolder() + u'/' + rounds.first()).size(), 100);
}

TEST(EveryVerseOnce, TwoProgramsDrawingAtOnceShareTheRound) {
    constexpr int PerProgram = 8;
    RoundHome h(2 * PerProgram);
    QSet<QString> seen;
    for (int i = 0; i < PerProgram; ++i) {
        QProcess a, b;
        h.home.start(a, {QStringLiteral("--vers"), h.file});
        h.home.start(b, {QStringLiteral("--vers"), h.file});
        ASSERT_TRUE(a.waitForFinished(10000));
        ASSERT_TRUE(b.waitForFinished(10000));
        seen.insert(QString::fromUtf8(a.readAllStandardOutput()).trimmed());
        seen.insert(QString::fromUtf8(b.readAllStandardOutput()).trimmed());
    }
    EXPECT_EQ(seen.size(), 2 * PerProgram);
}

TEST(EveryVerseOnce, DamagedOrUnwritableRoundFileStillDraws) {
    RoundHome h(4);
    h.draw();
    const QStringList rounds = QDir(h.stateFolder()).entryList({QStringLiteral("*.runde")});
    ASSERT_EQ(rounds.size(), 1);
    const QString round = h.stateFolder() + u'/' + rounds.first();
    writeFile(round, "kein Rundenspeicher, sondern etwas ganz anderes");
    // A new round: four draws show four verses.
    QSet<QString> seen;
    for (int i = 0; i < 4; ++i)
        seen.insert(h.draw());
    EXPECT_EQ(seen.size(), 4);

    // The state folder is a file: nothing can be kept, every draw still shows a verse.
    RoundHome blocked(3);
    QDir().mkpath(blocked.home.path() + QStringLiteral("/.local/state"));
    writeFile(blocked.stateFolder(), "a file where the folder should be");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(blocked.draw().startsWith(QStringLiteral("Vers Nummer ")));
}

// The window (through the driver, in the same home) and the command line draw from one
// round at the same time: no verse comes twice.
TEST(EveryVerseOnce, TheWindowAndTheCommandLineShareTheRound) {
    constexpr int Each = 10;
    RoundHome h(2 * Each);
    const QString program = h.home.path() + QStringLiteral("/program");
    QDir().mkpath(program);
    QByteArray script = "[\"set\", \"Optionen\", \"QuickTipp\", \"1\"]\n"
                        "[\"set\", \"Optionen\", \"Jeder Vers einmal\", \"1\"]\n"
                        "[\"set\", \"Optionen\", \"letzte Datei\", \"" +
                        h.file.toUtf8() + "\"]\n[\"start\"]\n[\"dump\"]\n";
    for (int i = 1; i < Each; ++i)
        script += "[\"click\", \"cmdNextTip\"]\n[\"dump\"]\n";
    QProcess window;
    QProcessEnvironment env = h.home.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(TAVELIN_DRIVE), {QStringLiteral("--program-folder"), program,
                                                 QStringLiteral("--home"), h.home.path()});
    ASSERT_TRUE(window.waitForStarted());
    window.write(script);
    window.closeWriteChannel();
    QSet<QString> seen;
    for (int i = 0; i < Each; ++i)
        seen.insert(h.draw());
    ASSERT_TRUE(window.waitForFinished(60000));
    const QList<QByteArray> dumps = window.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(dumps.size(), Each);
    for (const QByteArray& dump : dumps) {
        const QJsonArray verses = QJsonDocument::fromJson(dump)
                                      .object()[QStringLiteral("state")]
                                      .toObject()[QStringLiteral("Verse")]
                                      .toArray();
        ASSERT_EQ(verses.size(), 1);
        seen.insert(verses.first().toString().trimmed());
    }
    EXPECT_EQ(seen.size(), 2 * Each);
}

TEST(VerseOfTheDay, SameOnEveryStartAndAVerseOfTheFile) {
    RoundHome h(30, "");
    const ProgramResult first =
        h.home.run({QStringLiteral("--vers"), QStringLiteral("--heute"), h.file});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(QStringLiteral("Vers Nummer "))) << first.out.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.home.run({QStringLiteral("--vers"), QStringLiteral("--heute"), h.file}).out,
                  first.out);
    // The same content elsewhere gives the same verse.
    const QString copy = h.home.path() + QStringLiteral("/kopie.txt");
    ASSERT_TRUE(QFile::copy(h.file, copy));
    EXPECT_EQ(h.home.run({QStringLiteral("--vers"), QStringLiteral("--heute"), copy}).out,
              first.out);
}

TEST(FortuneCollection, VersDrawsAWholeEntry) {
    ProgramHome home;
    const QString file = writeFile(home.path() + QStringLiteral("/sprueche"),
                                   "Erster Spruch\r\n\t\t-- Sprichwort\r\n%\r\nZweiter");
    for (int i = 0; i < 5; ++i) {
        const ProgramResult r = home.run({QStringLiteral("--vers"), file});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out == QStringLiteral("Erster Spruch\n\t\t-- Sprichwort\n") ||
                    r.out == QStringLiteral("Zweiter\n"))
            << r.out.toStdString();
    }
}

} // namespace
