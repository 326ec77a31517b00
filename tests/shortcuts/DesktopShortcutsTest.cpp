// The shortcut files on disk: made, found and removed in temporary folders, and
// accepted by desktop-file-validate.
#include "platform/shortcuts/DesktopShortcuts.h"
#include "text/desktop/DesktopEntry.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened, so a missing shortcut reaches the checks
// as empty text.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every test gets a fresh home inside its own temporary folder, so no test reads or writes the
// real desktop or autostart folders.
class Shortcuts : public ::testing::Test {
  protected:
    // The user-dirs.dirs line names the desktop relative to $HOME, and shortcutFolders is expected
    // to resolve it to home/Schreibtisch, which is made here. The autostart folder is not made
    // here. The file is closed and flushed when dirs leaves scope at the end of SetUp.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        home = tmp.path() + QStringLiteral("/home");
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.config")));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Schreibtisch")));
        QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    }
    // Builds, in brace order, the program path folder/Tavelin, the folder itself and the icon
    // folder/Tavelin.svg.
    ShortcutTarget target(const QString& folder) {
        return {folder + QStringLiteral("/Tavelin"), folder,
                folder + QStringLiteral("/Tavelin.svg")};
    }
    QTemporaryDir tmp;
    QString home;
};

// With no config home given, autostart sits under home/.config and the desktop comes from
// user-dirs.dirs. With another config folder, autostart moves there, and because that folder has
// no user-dirs.dirs the desktop falls back to home/Desktop.
TEST_F(Shortcuts, FoldersFollowUserDirsAndConfigHome) {
    const ShortcutFolders f = shortcutFolders(home, QString());
    EXPECT_EQ(f.desktop, home + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(f.autostart, home + QStringLiteral("/.config/autostart"));
    const QString other = tmp.path() + QStringLiteral("/cfg");
    const ShortcutFolders g = shortcutFolders(home, other);
    EXPECT_EQ(g.autostart, other + QStringLiteral("/autostart"));
    EXPECT_EQ(g.desktop, home + QStringLiteral("/Desktop")); // no user-dirs.dirs there
    // A relative config path is treated as if none were given.
    EXPECT_EQ(shortcutFolders(home, QStringLiteral("rel/cfg")).autostart,
              home + QStringLiteral("/.config/autostart"));
}

TEST_F(Shortcuts, CreateFindAndRemoveBothPlaces) {
    DesktopShortcuts s(shortcutFolders(home, QString()), target(QStringLiteral("/opt/Tavelin")));
    // Both places run the same sequence, and the trace records the enum's number so that a failure
    // names its place.
    for (ShortcutPlace place : {ShortcutPlace::Desktop, ShortcutPlace::Autostart}) {
        SCOPED_TRACE(int(place));
        EXPECT_FALSE(s.exists(place));
        EXPECT_FALSE(s.remove(place)); // nothing there: fails quietly
        ASSERT_TRUE(s.create(place));  // the autostart folder is made on the way
        EXPECT_TRUE(s.exists(place));
        EXPECT_TRUE(s.filePath(place).endsWith(QStringLiteral("/Tavelin.desktop")));
        ASSERT_TRUE(s.create(place)); // overwriting is fine
        EXPECT_TRUE(s.remove(place));
        EXPECT_FALSE(s.exists(place));
    }
}

// The desktop entry gets the owner's execute bit and the login entry does not.
TEST_F(Shortcuts, OnlyTheDesktopFileIsExecutable) {
    DesktopShortcuts s(shortcutFolders(home, QString()), target(QStringLiteral("/opt/Tavelin")));
    ASSERT_TRUE(s.create(ShortcutPlace::Desktop));
    ASSERT_TRUE(s.create(ShortcutPlace::Autostart));
    EXPECT_TRUE(QFile::permissions(s.filePath(ShortcutPlace::Desktop)) & QFile::ExeOwner);
    EXPECT_FALSE(QFile::permissions(s.filePath(ShortcutPlace::Autostart)) & QFile::ExeOwner);
}

// A missing desktop folder is not created, unlike the autostart folder: create fails and leaves
// neither the file nor the folder behind.
TEST_F(Shortcuts, MissingDesktopFolderLeavesNoFile) {
    ShortcutFolders f = shortcutFolders(home, QString());
    f.desktop = home + QStringLiteral("/gibt es nicht");
    DesktopShortcuts s(f, target(QStringLiteral("/opt/Tavelin")));
    EXPECT_FALSE(s.create(ShortcutPlace::Desktop));
    EXPECT_FALSE(s.exists(ShortcutPlace::Desktop));
    EXPECT_FALSE(QDir(f.desktop).exists());
}

TEST_F(Shortcuts, ExecPointsAtTheProgramInAnAwkwardFolder) {
    // The folder holds a space, double quotes, a percent sign, a dollar sign, a backslash and
    // non-ASCII letters, and the Exec quoting must survive all of them.
    const QString folder = tmp.path() + QStringLiteral("/Pro gramme \"neu\" 100% $x \\ Öl");
    DesktopShortcuts s(shortcutFolders(home, QString()), target(folder));
    const QString program = folder + QStringLiteral("/Tavelin");
    // The login start says where it comes from; the desktop's icon starts plainly.
    const struct {
        ShortcutPlace place;
        QStringList args;
    } cases[] = {
        {ShortcutPlace::Autostart, {program, QStringLiteral("--autostart")}},
        {ShortcutPlace::Desktop, {program}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.place));
        ASSERT_TRUE(s.create(c.place));
        const QString text = readAll(s.filePath(c.place));
        const auto exec = desktopEntryValue(text, QStringLiteral("Exec"));
        ASSERT_TRUE(exec.has_value());
        // execArguments splits the Exec value back into words. The program path must come out as a
        // single word, and only the login entry adds --autostart.
        EXPECT_EQ(execArguments(*exec), c.args);
        EXPECT_EQ(desktopEntryValue(text, QStringLiteral("Path")), folder);
    }
}

// desktop-file-validate (desktop-file-utils) is what distributions check entries with.
TEST_F(Shortcuts, DesktopFileValidateAcceptsBothFiles) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping it.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is a test package";
    // The second folder adds a backtick to the awkward characters used above.
    const QString folders[] = {QStringLiteral("/opt/Tavelin"),
                               tmp.path() +
                                   QStringLiteral("/Pro gramme \"neu\" 100% $x `y` \\ Öl")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        DesktopShortcuts s(shortcutFolders(home, QString()), target(folder));
        for (ShortcutPlace place : {ShortcutPlace::Desktop, ShortcutPlace::Autostart}) {
            ASSERT_TRUE(s.create(place));
            QProcess p;
            p.start(validator, {s.filePath(place)});
            // Waits up to 30 seconds for the validator to exit.
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString out =
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
            // Besides a zero exit code, any mention of error or warning in either output stream
            // fails the test.
            EXPECT_FALSE(out.contains(QStringLiteral("error"))) << out.toStdString();
            EXPECT_FALSE(out.contains(QStringLiteral("warning"))) << out.toStdString();
        }
    }
}

} // namespace
