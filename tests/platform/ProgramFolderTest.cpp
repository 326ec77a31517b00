// The installed program's folder per user: filled from the shipped files with what it
// lacks, never over what the user has; and "installed" known by the marker alone.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ProgramFolder.h"

namespace {

// An ASSERT in a helper returns from the helper only; the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A missing file reads as "<missing>", so it never matches the empty content some checks expect.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(shipped));
        // The CRLF ending would change if the file were copied as text.
        write(shipped + "/TIPP_DES_TAGES.TXT", "Geliefert\r\n");
        write(shipped + "/Briefpapier Rosen.htm", "<html>Rosen</html>");
        write(shipped + "/rosen.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
        // The empty marker sits among the shipped files; seeding leaves it out.
        write(shipped + "/" + InstalledMarkerName, "");
    }
    void TearDown() override {
        // The read-only case leaves folders that the temporary folder could not remove.
        QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Declared before shipped and user, whose initialisers use it; members are set up in
    // declaration order.
    QTemporaryDir root;
    QString shipped = root.filePath("usr/share/tavelin");
    QString user = root.filePath("home/.local/share/Tavelin");
};

TEST_F(ProgramFolderTest, AnEmptyFolderIsMadeAndGetsEveryShippedFileButTheMarker) {
    const SeedResult r = seedProgramFolder(shipped, user);
    // The expected order puts capitals before lower case, and copied is compared in that order,
    // not as a set.
    EXPECT_EQ(r.copied, (QStringList{"Briefpapier Rosen.htm", "TIPP_DES_TAGES.TXT", "rosen.png"}));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(read(user + "/TIPP_DES_TAGES.TXT"), "Geliefert\r\n") << "byte for byte";
    EXPECT_EQ(read(user + "/rosen.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no marker, no rest";
}

TEST_F(ProgramFolderTest, WhatTheUserHasIsNeverOverwrittenOnlyWhatIsMissingComes) {
    ASSERT_TRUE(QDir().mkpath(user));
    write(user + "/TIPP_DES_TAGES.TXT", "Meine eigenen Verse\n");
    write(user + "/rosen.png", ""); // emptied by the user: still theirs
    // A link to a file that does not exist still counts as the user's and is left alone.
    ASSERT_TRUE(QFile::link(root.filePath("nowhere.htm"), user + "/Briefpapier Rosen.htm"));

    const SeedResult r = seedProgramFolder(shipped, user);
    EXPECT_TRUE(r.copied.isEmpty()) << r.copied.join(", ").toStdString();
    EXPECT_EQ(read(user + "/TIPP_DES_TAGES.TXT"), "Meine eigenen Verse\n");
    EXPECT_EQ(read(user + "/rosen.png"), "");
    EXPECT_TRUE(QFileInfo(user + "/Briefpapier Rosen.htm").isSymLink());

    QFile::remove(user + "/rosen.png"); // deleted: it comes back at the next start
    EXPECT_EQ(seedProgramFolder(shipped, user).copied, QStringList{"rosen.png"});
    EXPECT_EQ(read(user + "/TIPP_DES_TAGES.TXT"), "Meine eigenen Verse\n");
}

TEST_F(ProgramFolderTest, CopiesOfReadOnlyShippedFilesAreTheUsersToChange) {
    for (const QString& name : QDir(shipped).entryList(QDir::Files))
        QFile::setPermissions(shipped + "/" + name, QFile::ReadOwner | QFile::ReadGroup);
    // The files are readable only and the folder has no write access, so the copies must not keep
    // the source's permissions.
    QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ExeOwner);

    const SeedResult r = seedProgramFolder(shipped, user);
    EXPECT_EQ(r.copied.size(), 3);
    EXPECT_TRUE(r.failed.isEmpty());
    QFile copy(user + "/TIPP_DES_TAGES.TXT");
    EXPECT_TRUE(copy.permissions() & QFile::WriteOwner);
    ASSERT_TRUE(copy.open(QIODevice::Append)) << "the user edits the verse file";
    // No file with .part in its name may be left beside the copies.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
}

TEST_F(ProgramFolderTest, OnlyTheMarkerBesideTheExecutableMakesAnInstalledProgram) {
    const QString bin = root.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto installed = installedLayout(bin);
    ASSERT_TRUE(installed);
    // Both folders are found from the executable's parent: usr/bin leads to usr/share and usr/lib.
    EXPECT_EQ(installed->shippedFolder, root.filePath("usr/share/tavelin"));
    EXPECT_EQ(installed->pluginFolder, root.filePath("usr/lib/tavelin"));
    EXPECT_EQ(shortcutIconPath(bin + "/tavelin", user),
              root.filePath("usr/share/icons/hicolor/scalable/apps/de.tavelin.Tavelin.svg"));

    // A build tree: the data beside the executable, no marker anywhere.
    const QString built = root.filePath("build/Tavelin");
    ASSERT_TRUE(QDir().mkpath(built));
    EXPECT_FALSE(installedLayout(built));
    // Without an installation, the icon is taken from beside the executable, under its own name.
    EXPECT_EQ(shortcutIconPath(built + "/Tavelin", built), built + "/Tavelin.svg");
    // The shipped folder without its marker is no installation either.
    QFile::remove(shipped + "/" + InstalledMarkerName);
    // The same bin folder no longer counts as installed once the marker is gone.
    EXPECT_FALSE(installedLayout(bin));
}

} // namespace
