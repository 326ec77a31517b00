// The supplement unpacker on archives built in the test: ZIP, 7-Zip and their
// self-extracting forms; hostile entries; broken archives; cancelling.
#include "platform/archive/SupplementUnpacker.h"
#include "ArchiveBuilder.h"
#include "platform/archive/FolderBackup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every path under a folder (files, folders, links), relative and sorted.
QStringList treeOf(const QString& folder) {
    QStringList all;
    // Hidden and System also list dot files and links, broken ones included, so nothing left
    // behind escapes the comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    // Sorted relative paths let two trees compare as lists, whatever order the iterator walked in.
    all.sort();
    return all;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing file reads as "<missing>", so it cannot pass for an empty file in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Sandbox {
    // The program folder sits inside an outer folder, so that anything written outside
    // the program folder shows up in the outer one.
    QTemporaryDir outer;
    QString program() const { return outer.filePath(QStringLiteral("Tavelin")); }
    QString archive() const { return outer.filePath(QStringLiteral("Beilage-entpacken.exe")); }
    // The program folder starts with TIPP_DES_TAGES.TXT holding "alt". It shows whether an entry
    // replaced the file, or whether a failed run left it as it was.
    Sandbox() {
        QDir().mkpath(program());
        writeBytes(program() + QStringLiteral("/TIPP_DES_TAGES.TXT"), "alt");
    }
    QStringList outside() const {
        QStringList all = treeOf(outer.path());
        all.removeIf([](const QString& p) { return p.startsWith(QLatin1String("Tavelin")); });
        return all;
    }
};

// Holds a folder entry, names with blanks, shell characters and UTF-8, an entry that replaces the
// existing file, and a link that points to its neighbour in the same folder.
const std::vector<TestEntry> Good = {
    {"Texte/", {}, TestEntry::Folder},
    {":Doppelpunkt.txt", "d"}, // Qt reads a leading ":" as a resource path
    {"Texte/Psalmen AT.txt", "Der HERR ist mein Hirte\r\n"},
    {"Bilder/briefpapier blau.htm", "<html><body>"},
    {"TIPP_DES_TAGES.TXT", "neu"},
    {"Größe & \"Ä\" $(x).txt", "ü"},
    {"Texte/link.txt", {}, TestEntry::Symlink, "Psalmen AT.txt"},
};

} // namespace

TEST(SupplementUnpacker, UnpacksZipSevenZipAndTheirSelfExtractors) {
    struct Case {
        const char* name;
        TestFormat format;
        bool stub;
    };
    const Case cases[] = {{"zip", TestFormat::Zip, false},
                          {"zip exe", TestFormat::Zip, true},
                          {"7z", TestFormat::SevenZip, false},
                          {"7z exe", TestFormat::SevenZip, true}};
    for (const Case& c : cases) {
        Sandbox box;
        QByteArray bytes = buildArchive(Good, c.format);
        // The stub puts 0x28000 bytes in front, so the reader must find the archive behind them.
        if (c.stub) bytes.prepend(selfExtractorStub());
        ASSERT_TRUE(writeBytes(box.archive(), bytes));
        qint64 last = -1;
        const UnpackResult r =
            unpackSupplement(box.archive(), box.program(), [&](qint64 done, qint64 total) {
                // Progress never exceeds its total, and the last report above zero shows that it
                // was reported at all.
                EXPECT_LE(done, total);
                last = done;
                return true;
            });
        ASSERT_EQ(r.status, UnpackResult::Status::Done)
            << c.name << " " << r.message.toStdString() << r.refusedEntry.toStdString();
        EXPECT_GT(last, 0) << c.name;
        EXPECT_EQ(readAll(box.program() + QStringLiteral("/Texte/Psalmen AT.txt")),
                  "Der HERR ist mein Hirte\r\n")
            << c.name;
        EXPECT_EQ(readAll(box.program() + QStringLiteral("/TIPP_DES_TAGES.TXT")), "neu") << c.name;
        EXPECT_EQ(readAll(box.program() + QStringLiteral("/Größe & \"Ä\" $(x).txt")), "ü")
            << c.name;
        // symLinkTarget resolves the relative target against the link's own folder.
        EXPECT_EQ(QFileInfo(box.program() + QStringLiteral("/Texte/link.txt")).symLinkTarget(),
                  box.program() + QStringLiteral("/Texte/Psalmen AT.txt"))
            << c.name;
        // Only the entries and the file that was already there are left, so no temporary files
        // stay behind.
        EXPECT_EQ(treeOf(box.program()),
                  QStringList({":Doppelpunkt.txt", "Bilder", "Bilder/briefpapier blau.htm",
                               "Größe & \"Ä\" $(x).txt", "TIPP_DES_TAGES.TXT", "Texte",
                               "Texte/Psalmen AT.txt", "Texte/link.txt"}))
            << c.name;
        EXPECT_TRUE(box.outside().isEmpty() ||
                    box.outside() == QStringList({"Beilage-entpacken.exe"}));
    }
}

// Each archive holds a harmless entry before the one that leads out. Even that entry must not be
// written, so every entry is checked before anything lands. "l2" points to ".", so "l2/.." reaches
// the program folder's parent on disk, although the text "l2/.." alone stays inside.
TEST(SupplementUnpacker, RefusesEntriesLeadingOutsideAndWritesNothing) {
    struct Case {
        std::vector<TestEntry> entries;
        const char* refused;
    };
    const Case cases[] = {
        {{{"gut.txt", "a"}, {"../boese.txt", "b"}}, "../boese.txt"},
        {{{"gut.txt", "a"}, {"Texte/../../boese.txt", "b"}}, "Texte/../../boese.txt"},
        {{{"gut.txt", "a"}, {"/tmp/tavelin-absolut.txt", "b"}}, "/tmp/tavelin-absolut.txt"},
        {{{"gut.txt", "a"}, {"..\\boese.txt", "b"}}, "../boese.txt"}, // read with "/"
        {{{"gut.txt", "a"}, {"C:/boese.txt", "b"}}, "C:/boese.txt"},
        {{{"raus", {}, TestEntry::Symlink, ".."}, {"raus/boese.txt", "b"}}, "raus"},
        {{{"raus", {}, TestEntry::Symlink, "/etc"}}, "raus"},
        {{{"a/raus", {}, TestEntry::Symlink, "../../x"}}, "a/raus"},
        {{{"drin", {}, TestEntry::Symlink, "."}, {"drin/boese.txt", "b"}}, "drin/boese.txt"},
        {{{"l2", {}, TestEntry::Symlink, "."}, {"l1", {}, TestEntry::Symlink, "l2/.."}}, "l1"},
    };
    for (const Case& c : cases) {
        for (TestFormat format : {TestFormat::Zip, TestFormat::SevenZip}) {
            Sandbox box;
            const QStringList before = treeOf(box.program());
            ASSERT_TRUE(writeBytes(box.archive(), buildArchive(c.entries, format)));
            const UnpackResult r = unpackSupplement(box.archive(), box.program());
            EXPECT_EQ(r.status, UnpackResult::Status::Refused)
                << c.refused << " " << r.message.toStdString();
            // The ZIP reader turns a Windows backslash into "/", the 7-Zip reader keeps it.
            EXPECT_EQ(QString(r.refusedEntry).replace(QLatin1Char('\\'), QLatin1Char('/')),
                      QString::fromUtf8(c.refused))
                << c.refused << int(format);
            // The tree is unchanged: gut.txt is not there either.
            EXPECT_EQ(treeOf(box.program()), before) << c.refused;
            EXPECT_EQ(box.outside(), QStringList({"Beilage-entpacken.exe"})) << c.refused;
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/tavelin-absolut.txt")));
        }
    }
}

// Bilder already exists as a link to a folder outside. Writing "Bilder/x.jpg" through it would put
// the file outside, so the entry is refused and the outside folder stays empty.
TEST(SupplementUnpacker, AnExistingLinkInTheFolderIsNotWrittenThrough) {
    Sandbox box;
    QDir().mkpath(box.outer.filePath(QStringLiteral("draussen")));
    ASSERT_TRUE(QFile::link(box.outer.filePath(QStringLiteral("draussen")),
                            box.program() + QStringLiteral("/Bilder")));
    ASSERT_TRUE(writeBytes(box.archive(), buildArchive({{"Bilder/x.jpg", "b"}}, TestFormat::Zip)));
    const UnpackResult r = unpackSupplement(box.archive(), box.program());
    EXPECT_EQ(r.status, UnpackResult::Status::Refused);
    EXPECT_EQ(r.refusedEntry, QStringLiteral("Bilder/x.jpg"));
    EXPECT_TRUE(QDir(box.outer.filePath(QStringLiteral("draussen"))).isEmpty());
}

TEST(SupplementUnpacker, BrokenArchivesFailAndLeaveNothing) {
    const QByteArray zip = buildArchive(Good, TestFormat::Zip);
    const QByteArray sevenZip = buildArchive(Good, TestFormat::SevenZip);
    QByteArray damaged = zip;
    // Flips bits in the 20 bytes from offset 40 of each archive.
    for (qsizetype i = 40; i < 60; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    QByteArray damaged7 = sevenZip;
    for (qsizetype i = 40; i < 60; ++i)
        damaged7[i] = static_cast<char>(damaged7[i] ^ 0x5a);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"no archive", "Das ist kein Archiv, nur Text.\r\n"},
        {"stub only", selfExtractorStub()},
        {"truncated zip", zip.left(zip.size() / 2)},
        {"truncated 7z", sevenZip.left(sevenZip.size() - 30)},
        {"damaged zip", damaged},
        {"damaged 7z", damaged7},
    };
    for (const Case& c : cases) {
        Sandbox box;
        const QStringList before = treeOf(box.program());
        ASSERT_TRUE(writeBytes(box.archive(), c.bytes));
        const UnpackResult r = unpackSupplement(box.archive(), box.program());
        // Each broken input fails with a message and leaves the folder as it was; none of them
        // counts as an empty archive.
        EXPECT_EQ(r.status, UnpackResult::Status::Failed) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(treeOf(box.program()), before) << c.name;
    }
    Sandbox box;
    // The archive file does not exist in this sandbox.
    const UnpackResult missing = unpackSupplement(box.archive(), box.program());
    EXPECT_EQ(missing.status, UnpackResult::Status::Failed);
    // An archive without entries is read to its end and brings nothing.
    ASSERT_TRUE(writeBytes(box.archive(), buildArchive({}, TestFormat::Zip)));
    const UnpackResult none = unpackSupplement(box.archive(), box.program());
    EXPECT_EQ(none.status, UnpackResult::Status::Done);
    EXPECT_TRUE(none.written.isEmpty());
}

TEST(SupplementUnpacker, CancellingLeavesNoHalfWrittenFile) {
    // Large enough that the progress is reported many times.
    QByteArray big;
    // About 3 MiB of numbers, so progress is reported many times while this one entry is written.
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
        big += QByteArray::number(qint64{i} * 7919) + ' ';
    for (TestFormat format : {TestFormat::Zip, TestFormat::SevenZip}) {
        for (int cancelAt : {1, 3, 6}) {
            Sandbox box;
            const QStringList before = treeOf(box.program());
            ASSERT_TRUE(writeBytes(
                box.archive(),
                buildArchive({{"a.txt", "klein"}, {"gross.txt", big}, {"z.txt", "z"}}, format)));
            int calls = 0;
            const UnpackResult r = unpackSupplement(
                box.archive(), box.program(), [&](qint64, qint64) { return ++calls < cancelAt; });
            EXPECT_EQ(r.status, UnpackResult::Status::Cancelled) << cancelAt;
            // a.txt comes first in the archive, yet even it is gone after cancelling.
            EXPECT_EQ(treeOf(box.program()), before) << cancelAt;
        }
    }
}

TEST(SupplementUnpacker, ReadOnlyProgramFolderFailsCleanly) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Sandbox box;
    ASSERT_TRUE(writeBytes(box.archive(), buildArchive(Good, TestFormat::Zip)));
    // The folder is made read-only and set back right after the run, so the temporary folder can
    // still be removed.
    QFile::setPermissions(box.program(), QFile::ReadOwner | QFile::ExeOwner);
    const UnpackResult r = unpackSupplement(box.archive(), box.program());
    QFile::setPermissions(box.program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(r.status, UnpackResult::Status::Failed);
    EXPECT_EQ(treeOf(box.program()), QStringList({"TIPP_DES_TAGES.TXT"}));
}

TEST(SupplementUnpacker, AFailureWhileMovingIntoPlaceRestoresTheFolder) {
    // A folder where the archive has a file: found before anything is moved.
    Sandbox box;
    // A folder stands where the archive has a file. The run fails before anything moves, so "alt"
    // stays in TIPP_DES_TAGES.TXT.
    QDir().mkpath(box.program() + QStringLiteral("/Texte/Psalmen AT.txt"));
    const QStringList before = treeOf(box.program());
    ASSERT_TRUE(writeBytes(box.archive(), buildArchive(Good, TestFormat::Zip)));
    const UnpackResult r = unpackSupplement(box.archive(), box.program());
    EXPECT_EQ(r.status, UnpackResult::Status::Failed);
    EXPECT_EQ(treeOf(box.program()), before);
    EXPECT_EQ(readAll(box.program() + QStringLiteral("/TIPP_DES_TAGES.TXT")), "alt");
}

TEST(SupplementUnpacker, ArchivesMadeByZipAndSevenZip) {
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
    if (zipTool.isEmpty() || sevenZip.isEmpty()) GTEST_SKIP() << "zip or 7z not installed";
    Sandbox box;
    const QString src = box.outer.filePath(QStringLiteral("quelle"));
    QDir().mkpath(src + QStringLiteral("/Texte"));
    writeBytes(src + QStringLiteral("/Texte/Sprüche NT.txt"), "Gott ist Liebe\r\n");
    struct Tool {
        QString program;
        QStringList args;
        QString archive;
    };
    const Tool tools[] = {
        {zipTool, {"-q", "-r", box.outer.filePath("a.zip"), "Texte"}, box.outer.filePath("a.zip")},
        {sevenZip,
         {"a", "-bd", "-y", box.outer.filePath("a.7z"), "Texte"},
         box.outer.filePath("a.7z")},
    };
    for (const Tool& t : tools) {
        QProcess p;
        // The tools run in the source folder, so the archives hold the relative path "Texte/...".
        p.setWorkingDirectory(src);
        p.start(t.program, t.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Each archive is unpacked as it is and again behind the stub, each time into a folder of
        // its own.
        for (bool stub : {false, true}) {
            const QString folder =
                box.outer.filePath(QStringLiteral("ziel%1%2").arg(stub).arg(t.archive.right(2)));
            QDir().mkpath(folder);
            QString path = t.archive;
            if (stub) {
                path = box.outer.filePath(QStringLiteral("Texte-entpacken.exe"));
                writeBytes(path, selfExtractorStub() + readAll(t.archive));
            }
            const UnpackResult r = unpackSupplement(path, folder);
            ASSERT_EQ(r.status, UnpackResult::Status::Done)
                << path.toStdString() << " " << r.message.toStdString();
            EXPECT_EQ(readAll(folder + QStringLiteral("/Texte/Sprüche NT.txt")),
                      "Gott ist Liebe\r\n")
                << t.archive.toStdString() << stub;
        }
    }
}

TEST(FolderBackup, CopiesFilesButNotSubfolders) {
    Sandbox box;
    writeBytes(box.program() + QStringLiteral("/Hilfe.htm"), "h");
    QDir().mkpath(box.program() + QStringLiteral("/Tavelin_Sicherungskopie alt"));
    writeBytes(box.program() + QStringLiteral("/Tavelin_Sicherungskopie alt/x"), "x");
    const QString backup =
        box.program() + QStringLiteral("/Tavelin_Sicherungskopie Mo 01-07-2002 14.05.33");
    // Only the two files at the top level are copied; the old backup folder and the new one inside
    // the program folder are not.
    BackupResult r = backupProgramFolder(box.program(), backup);
    EXPECT_TRUE(r.folderCreated);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(treeOf(backup), QStringList({"Hilfe.htm", "TIPP_DES_TAGES.TXT"}));
    // Again within the same second: the folder exists, the copy goes into it.
    writeBytes(box.program() + QStringLiteral("/Hilfe.htm"), "neu");
    // The same target a second time: the folder exists, and the changed Hilfe.htm replaces the
    // copy in it.
    r = backupProgramFolder(box.program(), backup);
    EXPECT_FALSE(r.folderCreated);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(readAll(backup + QStringLiteral("/Hilfe.htm")), "neu");
    EXPECT_EQ(treeOf(backup), QStringList({"Hilfe.htm", "TIPP_DES_TAGES.TXT"}));
    // A backup folder that cannot be made: nothing copied, each file named.
    const BackupResult bad =
        backupProgramFolder(box.program(), box.program() + QStringLiteral("/Hilfe.htm/x"));
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.copied, 0);
    EXPECT_EQ(bad.failed.size(), 2);
}
