// Verse indexes in the cache folder: built once, trusted only while they fit their
// file, built again when stale, damaged, cut or foreign, kept in memory without a
// writable folder. And the RTF paragraph scan the index of an RTF file is made of.
#include "platform/VerseIndexStore.h"

#include "rtf/RtfVerseSpans.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using Spans = std::vector<std::pair<qint64, qint64>>;

// Wraps the text-line scanner in a Build of kind TextLines. When scans is given, each scan call
// bumps the counter, which is how the tests tell a fresh build from an index opened from the
// cache.
VerseIndexStore::Build textBuild(int* scans = nullptr) {
    VerseIndexStore::Build how{VerseIndexKind::TextLines, 0, {}, {}};
    // The lambda captures the pointer by value, so the counter must outlive every openOrBuild call
    // that uses this Build. The tests pass a local that lives through the whole test.
    how.scan = [scans](QIODevice& file, const SpanSink& onSpan, const ScanProgress& wanted) {
        if (scans) ++*scans;
        return scanTextLineSpans(file, onSpan, wanted);
    };
    return how;
}

class VerseIndexStoreTest : public ::testing::Test {
  protected:
    // Creates or truncates the file in the temporary folder and returns its path. An open failure
    // is reported, but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The folder is not created here, so the store is left to make it on its first build.
    QString cache() const { return dir.filePath(QStringLiteral("cache/verse")); }
    // Asks a fresh store where the text-line index of the given file lies. The optional from
    // verseFileKey is dereferenced, so the file must exist.
    QString indexFile(const QString& verses) const {
        return VerseIndexStore(cache()).fileFor(verseFileKey(verses)->path,
                                                VerseIndexKind::TextLines);
    }
    // Reads every entry by number. An entry that cannot be read shows as {-1, -1}, so a comparison
    // with the expected entries fails visibly.
    static std::vector<VerseEntry> entries(OpenVerseIndex& index) {
        std::vector<VerseEntry> all;
        for (quint64 i = 0; i < index.count(); ++i)
            all.push_back(index.entry(i).value_or(VerseEntry{-1, -1}));
        return all;
    }
    QTemporaryDir dir;
};

TEST_F(VerseIndexStoreTest, BuiltOnceThenOpenedFromTheCache) {
    // The lines start at 0, 6, 12 and 14. The empty line at 12 gives no entry, and each length of
    // 4 leaves out the CR LF, which yields {0,4}, {6,4} and {14,4}.
    const QString verses = write(QStringLiteral("v.txt"), "eins\r\nzwei\r\n\r\ndrei");
    int scans = 0;
    VerseIndexStore store(cache());
    auto index = store.openOrBuild(verses, textBuild(&scans));
    ASSERT_TRUE(index);
    EXPECT_EQ(entries(*index), (std::vector<VerseEntry>{{0, 4}, {6, 4}, {14, 4}}));
    EXPECT_TRUE(index->oneVersePerLine());
    EXPECT_EQ(index->entryStartingAt(6), (VerseEntry{6, 4}));
    // Offset 7 lies inside the second verse, not at its start, so no entry is found.
    EXPECT_FALSE(index->entryStartingAt(7));
    EXPECT_TRUE(QFile::exists(indexFile(verses)));

    // A second store over the same folder holds nothing in memory, so only the stored file can
    // spare it a scan.
    VerseIndexStore later(cache());
    ASSERT_TRUE(later.openOrBuild(verses, textBuild(&scans)));
    EXPECT_EQ(scans, 1) << "the stored index is used";
}

TEST_F(VerseIndexStoreTest, AnIndexThatDoesNotFitItsFileIsBuiltAgain) {
    // Four-byte lines with LF ends give {0,4}, {5,4} and {10,4}. The other file has the same bytes
    // but another path, so its index is foreign to this one.
    const QString verses = write(QStringLiteral("v.txt"), "eins\nzwei\ndrei\n");
    const QString other = write(QStringLiteral("w.txt"), "eins\nzwei\ndrei\n");
    struct Spoil {
        const char* name;
        std::function<void(const QString& index)> apply;
    };
    const std::vector<Spoil> spoils = {
        {"truncated",
         [](const QString& f) { ::truncate(QFile::encodeName(f), QFileInfo(f).size() - 5); }},
        {"a record damaged",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::ReadWrite);
             file.seek(file.size() - 10);
             file.write("\x55");
         }},
        {"the header damaged",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::ReadWrite);
             file.seek(20);
             file.write("\x55");
         }},
        {"foreign: another file's index",
         [&](const QString& f) {
             VerseIndexStore store(cache());
             store.openOrBuild(other, textBuild());
             QFile::remove(f);
             QFile::copy(indexFile(other), f);
         }},
        {"garbage",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::WriteOnly);
             file.write("PK\x03\x04");
         }},
    };
    for (const Spoil& spoil : spoils) {
        // Each spoil starts from an empty cache, so the first openOrBuild builds and stores
        // afresh.
        QDir(cache()).removeRecursively();
        int scans = 0;
        VerseIndexStore store(cache());
        ASSERT_TRUE(store.openOrBuild(verses, textBuild(&scans)));
        // The index is spoiled on disk while the store has just built it, so the next openOrBuild
        // must judge the file as stored.
        spoil.apply(indexFile(verses));
        auto index = store.openOrBuild(verses, textBuild(&scans));
        ASSERT_TRUE(index) << spoil.name;
        if (std::string(spoil.name) == "a record damaged") {
            // The header still fits: the damage shows in the record itself.
            EXPECT_FALSE(index->entry(2)) << spoil.name;
            continue;
        }
        // The first build plus one rebuild after the spoil.
        EXPECT_EQ(scans, 2) << spoil.name;
        EXPECT_EQ(entries(*index), (std::vector<VerseEntry>{{0, 4}, {5, 4}, {10, 4}}))
            << spoil.name;
    }
}

TEST_F(VerseIndexStoreTest, AFileChangedAfterIndexingIsIndexedAgain) {
    const QString verses = write(QStringLiteral("v.txt"), "eins\nzwei\n");
    int scans = 0;
    VerseIndexStore store(cache());
    ASSERT_TRUE(store.openOrBuild(verses, textBuild(&scans)));
    // Same size, same time of change: only the hash of its ends tells.
    const QDateTime time = QFileInfo(verses).lastModified();
    // The new content has the same 10 bytes of length as before.
    write(QStringLiteral("v.txt"), "eins\nzwo!\n");
    QFile file(verses);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(time, QFileDevice::FileModificationTime);
    file.close();
    auto index = store.openOrBuild(verses, textBuild(&scans));
    ASSERT_TRUE(index);
    EXPECT_EQ(scans, 2);
    // A longer file changes the size, so no time trick is needed. Its three lines give 3 entries.
    write(QStringLiteral("v.txt"), "eins\nzwei\ndrei und vier\n");
    index = store.openOrBuild(verses, textBuild(&scans));
    ASSERT_TRUE(index);
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(index->count(), 3u);
}

TEST_F(VerseIndexStoreTest, TheKeyIsTakenFromTheIndexOnlyWhileTheFileIsUntouched) {
    const QString verses = write(QStringLiteral("v.txt"), "eins\nzwei\n");
    VerseIndexStore store(cache());
    ASSERT_TRUE(store.openOrBuild(verses, textBuild()));
    QFile stored(indexFile(verses));
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    // decodeHeader reports the header's byte size through size, so the forged header can be
    // checked to fit exactly and be written over the old one in place.
    qsizetype size = 0;
    std::optional<VerseIndexHeader> header =
        VerseIndexFormat::decodeHeader(stored.readAll(), &size);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->stamp.changed, 0) << "a file changed just now is not stamped";
    const quint64 realHash = header->key.headTail;

    // The index as if made long after the file's last change, with a hash of its ends
    // that it does not have: a draw that trusts the stamp shows that hash.
    QFile file(verses);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's current stamp replaces the stored one, so the store trusts the header's key
    // rather than reading the file's ends.
    header->stamp = *verseFileStamp(file);
    header->key.headTail = realHash ^ 1;
    const QByteArray forged = VerseIndexFormat::encodeHeader(*header);
    ASSERT_EQ(forged.size(), size);
    ASSERT_TRUE(stored.seek(0) && stored.write(forged) == size);
    stored.close();
    std::optional<VerseFileKey> key;
    // openFor accepts the index and hands back the key from the header, forged hash included.
    EXPECT_TRUE(store.openFor(file, verses, VerseIndexKind::TextLines, key));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->headTail, realHash ^ 1);
    file.close();

    // Replaced by a copy of the same bytes with its time of change kept: the stamp moved
    // (another file), the ends are read, and the index no longer fits.
    const QDateTime time = QFileInfo(verses).lastModified();
    const QString copy = write(QStringLiteral("copy.txt"), "eins\nzwei\n");
    // rename puts a new file with the same bytes at the same path.
    ASSERT_EQ(
        std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(verses).constData()), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(time, QFileDevice::FileModificationTime);
    EXPECT_FALSE(store.openFor(file, verses, VerseIndexKind::TextLines, key));
    ASSERT_TRUE(key);
    // The key now carries the hash read from the file's ends. It differs from the forged one in
    // the header, which is why openFor refused.
    EXPECT_EQ(key->headTail, realHash);
}

TEST_F(VerseIndexStoreTest, WithoutAWritableCacheTheIndexLivesInMemory) {
    // A file where the folder should be: refused to root as well.
    const QString verses = write(QStringLiteral("u.txt"), "eins\nzwei\n");
    write(QStringLiteral("blocked"), "a file, not a folder");
    int scans = 0;
    // The cache path lies below a regular file, so the folder cannot be created there.
    VerseIndexStore store(dir.filePath(QStringLiteral("blocked/verse")));
    auto index = store.openOrBuild(verses, textBuild(&scans));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->count(), 2u);
    EXPECT_TRUE(store.openOrBuild(verses, textBuild(&scans)));
    EXPECT_EQ(scans, 1) << "kept for the run";
    // With an empty folder path the build still yields an index.
    VerseIndexStore none{QString()};
    EXPECT_TRUE(none.openOrBuild(verses, textBuild(&scans)));
}

TEST_F(VerseIndexStoreTest, ACancelledBuildLeavesNoIndex) {
    const QString verses = write(QStringLiteral("c.txt"), "eins\nzwei\n");
    VerseIndexStore store(cache());
    VerseIndexStore::Build how = textBuild();
    // Answering false to every progress value cancels the build at its first question.
    how.stillWanted = [](quint64) { return false; };
    bool cancelled = false;
    // No index is returned and the flag is set through the pointer. The check below shows that
    // nothing was stored.
    EXPECT_FALSE(store.openOrBuild(verses, how, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(QFile::exists(indexFile(verses)));
}

// Runs the RTF paragraph scan over an in-memory copy and collects each span as start and end
// offsets. Returning true lets the scan go on.
Spans rtfSpans(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Spans spans;
    rtf::scanVerseParagraphs(buffer, [&](qint64 s, qint64 e) {
        spans.emplace_back(s, e);
        return true;
    });
    return spans;
}

QByteArray spanText(const QByteArray& bytes, const std::pair<qint64, qint64>& span) {
    // Spans are half-open, so end minus start is the length.
    return bytes.mid(span.first, span.second - span.first);
}

TEST(RtfVerseParagraphs, OnlyParagraphsWithVisibleTextOutsideDestinations) {
    const QByteArray word = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Calibri Light (Hebrew);}}\r\n"
                            "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
                            "{\\stylesheet{\\s0 Normal\\par}}{\\info{\\title Titel\\par}}\r\n"
                            "\\pard\\f0 Erster Vers.\\par\r\n"
                            "{\\pict\\pngblip 89504e47\r\n0d0a1a0a}\\par\r\n"
                            "{\\*\\themedata 504b0304\r\n0a0b}\r\n"
                            "\\pard Zweiter {\\b fett}\\par\r\n"
                            "{\\v verborgen}\\par\r\n"
                            "{\\header Kopf\\par}"
                            "Dritter\\par}";
    // The font, color, stylesheet, info, picture, theme, hidden and header groups give no verse.
    // The CR LF after each \par stays outside its span.
    const Spans spans = rtfSpans(word);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spanText(word, spans[0]), "\\pard\\f0 Erster Vers.\\par");
    EXPECT_EQ(spanText(word, spans[1]), "\\pard Zweiter {\\b fett}\\par");
    EXPECT_EQ(spanText(word, spans[2]), "Dritter\\par");
    // Everything before the first verse is the header.
    EXPECT_TRUE(word.first(spans[0].first).endsWith("}}\r\n"));
}

TEST(RtfVerseParagraphs, BinaryDataAndEscapesDoNotConfuseTheScan) {
    // After \bin4 and its space, the four bytes }\}{ are data. The next } closes the picture
    // group, so the first \par ends a paragraph without visible text, and \{ and \} are escaped
    // braces inside the verse.
    const QByteArray bytes = "{\\rtf1 {\\pict\\bin4 }\\}{}\\par Vers \\{1\\}\\par}";
    const Spans spans = rtfSpans(bytes);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spanText(bytes, spans[0]), "Vers \\{1\\}\\par");
}

TEST(RtfParagraphDocument, ClosesWhatIsOpenAndDropsWhatItDidNotOpen) {
    // A brace the paragraph closes without opening is dropped, and \par is followed by CR LF.
    // Every brace still open is then closed, which gives one closing brace in the first case and
    // two in the second.
    EXPECT_EQ(rtf::paragraphDocument("{\\rtf1{\\fonttbl{\\f0 A;}}", "} {\\b x}\\par}"),
              "{\\rtf1{\\fonttbl{\\f0 A;}} {\\b x}\\par\r\n}");
    EXPECT_EQ(rtf::paragraphDocument("{\\rtf1 ", "{\\i x\\par"), "{\\rtf1 {\\i x\\par\r\n}}");
    // The escaped \} does not count, so "{a\}{b}" ends at 1. For "}{" the running balance dips to
    // -1 before it comes back to 0.
    EXPECT_EQ(rtf::braceBalance("{a\\}{b}").end, 1);
    EXPECT_EQ(rtf::braceBalance("}{").lowest, -1);
}

} // namespace
