// Debian's German fortune collections: every file reads entry by entry, its count
// agrees with strfile's index, and QuickTipp draws give whole entries only, with the
// index beside the file and without it, and with an index of another file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/verses/QuickTippDraws.h"
#include "text/Fortune.h"

namespace {

// The folder of the installed German collections; each test that needs it skips when it is
// missing.
const QString Collections = QStringLiteral("/usr/share/games/fortunes/de");

// The set of every entry's text, for checking that a draw is one whole entry. It uses EXPECT,
// since gtest allows ASSERT only in functions returning void.
QSet<QString> allEntries(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    QSet<QString> texts;
    for (const fortune::Span& s : fortune::entrySpans(bytes))
        texts.insert(fortune::entryText(QByteArrayView(bytes).sliced(s.start, s.end - s.start)));
    return texts;
}

QStringList collectionFiles() {
    QStringList files;
    // Only files that fortune::isCollectionPath accepts are kept, so other files in the folder are
    // not read as collections.
    for (const QFileInfo& info : QDir(Collections).entryInfoList(QDir::Files))
        if (fortune::isCollectionPath(info.filePath())) files << info.filePath();
    return files;
}

DrawHooks hooksWith(float start) {
    DrawHooks hooks;
    auto r = std::make_shared<float>(start);
    hooks.random = [r] {
        *r += 0.1234567f;
        if (*r >= 1.0f) *r -= 1.0f;
        return *r;
    };
    return hooks;
}

TEST(FortuneCollections, CountsAgreeWithStrfile) {
    const QStringList files = collectionFiles();
    if (files.isEmpty()) GTEST_SKIP() << "fortunes-de is not installed";
    int withIndex = 0;
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qsizetype count = fortune::entrySpans(file.readAll()).size();
        EXPECT_GT(count, 0) << path.toStdString();
        quint64 strfileCount = 0;
        // The picker answers 0. What is checked is the count strfileEntry reports, and only when
        // it returns an entry.
        if (strfileEntry(
                path, [](quint64) { return 0; }, &strfileCount)) {
            ++withIndex;
            EXPECT_EQ(static_cast<quint64>(count), strfileCount) << path.toStdString();
        }
    }
    // More than ten files must have given an index, so the test cannot pass with no comparison
    // made.
    EXPECT_GT(withIndex, 10);
}

TEST(FortuneCollections, QuickTippDrawsWholeEntries) {
    const QStringList files = collectionFiles();
    if (files.isEmpty()) GTEST_SKIP() << "fortunes-de is not installed";
    QTemporaryDir cache;
    VerseIndexStore store(cache.path());
    for (const QString& path : files) {
        const QSet<QString> entries = allEntries(path);
        const DrawHooks hooks = hooksWith(0.05f);
        for (int i = 0; i < 12; ++i) {
            const FortuneQuickTipp draw = drawFortuneEntry(path, store, hooks);
            ASSERT_TRUE(draw.entry) << path.toStdString();
            EXPECT_TRUE(entries.contains(*draw.entry))
                << path.toStdString() << ": " << draw.entry->toStdString();
        }
    }
}

TEST(FortuneCollections, IndexOfAnotherFileIsNotTrusted) {
    if (!QFile::exists(Collections + "/sprichworte") || !QFile::exists(Collections + "/witze.dat"))
        GTEST_SKIP() << "fortunes-de is not installed";
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("sprichworte"));
    ASSERT_TRUE(QFile::copy(Collections + "/sprichworte", copy));
    // The copy gets another collection's index under its own .dat name. strfileEntry must refuse
    // it, and the draws below must still give only the copy's own entries.
    ASSERT_TRUE(QFile::copy(Collections + "/witze.dat", copy + ".dat"));
    EXPECT_FALSE(strfileEntry(copy, [](quint64 n) { return n / 2; }));
    VerseIndexStore store(dir.filePath(QStringLiteral("cache")));
    const QSet<QString> entries = allEntries(copy);
    const DrawHooks hooks = hooksWith(0.3f);
    for (int i = 0; i < 20; ++i) {
        const FortuneQuickTipp draw = drawFortuneEntry(copy, store, hooks);
        ASSERT_TRUE(draw.entry);
        EXPECT_TRUE(entries.contains(*draw.entry)) << draw.entry->toStdString();
    }
}

// strfile's own indexes with the ordered and the rotated flag: the entries come whole,
// rotated ones turned back.
TEST(FortuneCollections, OrderedAndRotatedIndexesOfStrfile) {
    const QString strfile = QStandardPaths::findExecutable(QStringLiteral("strfile"));
    if (strfile.isEmpty()) GTEST_SKIP() << "fortune-mod is not installed";
    QTemporaryDir dir;
    // Writes the text, then runs strfile on it with the flag; strfile must exit with 0.
    const auto make = [&](const char* name, const QByteArray& text, const char* flag) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_EQ(QProcess::execute(strfile, {QString::fromLatin1(flag), path}), 0);
        return path;
    };
    const QSet<QString> plain{QStringLiteral("Zebra kommt"), QStringLiteral("Affe geht\nZeile"),
                              QStringLiteral("Maus")};
    const QString ordered =
        make("geordnet", "Zebra kommt\n%\nAffe geht\nZeile\n%\nMaus\n%\n", "-o");
    // The rotated file holds the same three entries with their letters rotated, and the check
    // below wants them back as the plain ones.
    const QString rotated = make("gedreht", "Mroen xbzzg\n%\nNssr trug\nMrvyr\n%\nZnhf\n%\n", "-x");
    for (const QString& path : {ordered, rotated}) {
        QSet<QString> seen;
        // The picker answers n, so each of the three positions is asked for once; three different
        // entries must come out, equal to plain.
        for (quint64 n = 0; n < 3; ++n) {
            quint64 count = 0;
            const std::optional<QString> entry = strfileEntry(
                path, [n](quint64) { return n; }, &count);
            ASSERT_TRUE(entry) << path.toStdString();
            EXPECT_EQ(count, 3u);
            seen.insert(*entry);
        }
        EXPECT_EQ(seen, plain) << path.toStdString();
    }
}

TEST(FortuneCollections, EmptyAndOneEntryCollections) {
    QTemporaryDir dir;
    VerseIndexStore store(dir.filePath(QStringLiteral("cache")));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        // f is closed when the lambda returns, as a QFile closes on destruction, so the bytes are
        // in the file before it is drawn from.
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const DrawHooks hooks = hooksWith(0.5f);
    // A file with no bytes and a file of separators only both give no entry.
    EXPECT_FALSE(drawFortuneEntry(write("leer", ""), store, hooks).entry);
    EXPECT_FALSE(drawFortuneEntry(write("trenner.fortune", "%\n%\n"), store, hooks).entry);
    // One entry without a closing "%" line. CR LF comes back as LF, the tabs stay, and every draw
    // gives this entry.
    const QString one = write("eins.u8", "Nur einer\r\n\t\t-- Sprichwort");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawFortuneEntry(one, store, hooks).entry,
                  QStringLiteral("Nur einer\n\t\t-- Sprichwort"));
}

} // namespace
