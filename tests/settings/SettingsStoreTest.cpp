/*
 * Tests for SettingsStore and its ReadingRules: settings written through one store must come back
 * unchanged from a new store on the same folder, in an exact plain file format and in the order of
 * first write. Each test gets its own temporary directory; the store's folder inside it is not
 * created in advance, and the store's file lives inside that folder. ReadingRulesTest switches the
 * default locale to German so that the number rules can be checked on comma decimals. The later
 * tests feed the store broken, unreadable, blocked or half-written files and check three things:
 * what it keeps, the single stderr line it prints, and the timestamped "unreadable" copy that it
 * makes only on the first write. Other tests check that each write replaces the whole file, that
 * an unchanged write touches nothing, and that the next start clears temporary files left by
 * cut-short writes, unless another process holds a lock on the folder.
 */
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// A file that cannot be opened reads as empty, just like an empty file, so callers that need real
// content check for emptiness first.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On failure, an ASSERT_* inside this void helper returns only from the helper; the failure is
// recorded, but the calling test carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Returns 0 when stat fails. Tests compare inodes to tell a file replaced by rename (new inode)
// from one rewritten in place (same inode).
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Permissions do not stop root, so tests that rely on them say so instead of passing.
bool permissionsApply() {
    // An effective user id of 0 is root, which ignores read and write permission bits.
    return ::geteuid() != 0;
}

// Fixture giving each test a fresh temporary directory, which is removed when the test ends.
class SettingsStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    // Only a path: nothing creates this folder, so a store may face a missing folder.
    QString folder() const { return tmp.filePath("Tavelin"); }
    QString confPath() const { return folder() + "/Tavelin.conf"; }
    // Lists hidden and system entries and folders as well, so any leftover temporary file or copy
    // shows up.
    QStringList filesInFolder() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                        QDir::Hidden | QDir::System);
    }
};

// Raw UTF-8 literals; the tests turn each one into a QString with fromUtf8.
struct Entry {
    const char* section;
    const char* key;
    const char* value;
};

// Every kind of name that a line-based format could swallow, split or trim.
const Entry awkwardEntries[] = {
    {"Optionen", "Startdatei Ein/Aus", "1"},
    {"Optionen", "<>Nächster Vers", "2"},
    {"Optionen", "FensterPosHöhe", "4500"},
    {"Optionen", "a/b", "/home/anna/Verse/Advent.txt"},
    {"Optionen", "x=y", "p=q=r"},
    {"Optionen", "[z]", "[nicht ein Abschnitt]"},
    {"Optionen", " lead", " führende und folgende Blanks "},
    {"Optionen", "trail\t ", "\t"},
    {"Optionen", "back\\slash", "C:\\Verse\\Advent.txt"},
    {"Optionen", "#kein Kommentar", ";auch keiner"},
    {"Optionen", ";kein Kommentar", "#"},
    {"Optionen", "Zeilen\r\numbruch", "erste Zeile\nzweite Zeile\r\n"},
    {"Optionen", "\\u0041", "\\n ist kein Zeilenumbruch"},
    {"Optionen", "", "leerer Schlüssel"},
    {"Optionen", "leerer Wert", ""},
    {"Optionen", "   ", "   "},
    {"Optionen", "Emoji 😀", "€ „Zitat“ 漢字"},
    {"Merk_Liste", "Recent1", "/tmp/mit blank/datei.txt"},
    {"[Abschnitt] mit = und /", "k", "v"},
    {" Blank am Rand ", "k", "v"},
};

// Within one section no key repeats, so the expected list is simply the order of writing, which is
// the order listSection must return.
TEST_F(SettingsStoreTest, AwkwardNamesAndValuesSurviveARestartUnchanged) {
    QMap<QString, Pairs> expected;
    QStringList sectionOrder;
    {
        SettingsStore store(folder());
        for (const Entry& e : awkwardEntries) {
            const QString s = QString::fromUtf8(e.section);
            ASSERT_TRUE(store.write(s, QString::fromUtf8(e.key), QString::fromUtf8(e.value)))
                << e.key;
            // The QMap orders sections by name, but each Pairs list keeps the key order in which
            // the keys were written.
            expected[s].append({QString::fromUtf8(e.key), QString::fromUtf8(e.value)});
        }
        // Control characters and a lone surrogate have no place in UTF-8 text as such.
        QString odd = QStringLiteral("nul");
        // QChar(0) is appended on its own because a literal would end at the NUL.
        odd += QChar(0);
        odd += QStringLiteral("bel\a");
        odd += QChar(0xD800);
        odd += QStringLiteral("ende");
        ASSERT_TRUE(store.write("Optionen", odd, odd));
        expected["Optionen"].append({odd, odd});
        // A byte-order mark counts only at the start of the file, not at that of a line.
        const QString mark(QChar(0xFEFF));
        // Two keys: the mark alone, and the mark followed by text. Both hold the mark as their
        // value.
        for (const QString& key : {mark, mark + "Marke"}) {
            ASSERT_TRUE(store.write("Optionen", key, mark));
            expected["Optionen"].append({key, mark});
        }
    }
    // The writing store was destroyed at the end of the block, so everything here comes from the
    // file.
    SettingsStore reopened(folder());
    EXPECT_FALSE(reopened.hadBrokenFile());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(reopened.listSection(it.key()), it.value()) << qPrintable(it.key());
        for (const auto& [key, value] : it.value()) {
            EXPECT_TRUE(reopened.contains(it.key(), key)) << qPrintable(key);
            // Every key exists, so the default "Vorgabe" showing up here would mean a failed
            // lookup.
            EXPECT_EQ(reopened.read(it.key(), key, "Vorgabe"), value) << qPrintable(key);
        }
    }
}

// The exact bytes on disk: "[section]", then one "key=value" line per key, a blank line between
// sections and a final line feed. Blanks, '/', '<>' and umlauts are written as they are.
TEST_F(SettingsStoreTest, PlainNamesStayReadableInTheFile) {
    SettingsStore store(folder());
    store.write("Optionen", "Startdatei Ein/Aus", "1");
    store.write("Optionen", "<>Nächster Vers", "0");
    store.write("Merk_Liste", "Recent1", "/home/anna/a b.txt");
    EXPECT_EQ(QString::fromUtf8(readAll(confPath())),
              "[Optionen]\nStartdatei Ein/Aus=1\n<>Nächster Vers=0\n\n"
              "[Merk_Liste]\nRecent1=/home/anna/a b.txt\n");
}

TEST_F(SettingsStoreTest, ListingKeepsTheOrderOfFirstWrite) {
    {
        SettingsStore store(folder());
        for (const char* key : {"Sekunden", "Design", "QuickTipp", "Bildübergang"})
            store.write("Optionen", key, "0");
        // A key that already exists keeps its place; only its value changes.
        store.write("Optionen", "Design", "2"); // replacing keeps the place
        store.write("Optionen", "Sekunden", "30");
        store.remove("Optionen", "QuickTipp");
        // remove() drops the key's place, so writing it again puts it at the end.
        store.write("Optionen", "QuickTipp", "1"); // written anew: goes last
    }
    const Pairs expected{
        {"Sekunden", "30"}, {"Design", "2"}, {"Bildübergang", "0"}, {"QuickTipp", "1"}};
    // A new store reads the file, so the order checked here is the order on disk.
    EXPECT_EQ(SettingsStore(folder()).listSection("Optionen"), expected);
    EXPECT_TRUE(SettingsStore(folder()).listSection("Fehlt").isEmpty());
}

// deleteSection and remove return false when there is nothing to delete, and then write nothing.
TEST_F(SettingsStoreTest, DeleteSectionRemovesOnlyThatSectionAndFailsWhenAbsent) {
    SettingsStore store(folder());
    EXPECT_FALSE(store.deleteSection("Merk_Liste"));
    EXPECT_FALSE(QFile::exists(confPath())) << "a failed delete must not write";
    store.write("Optionen", "QuickTipp", "0");
    store.write("Merk_Liste", "Recent1", "/a.txt");
    store.write("Merk_Liste", "Recent2", "/b.txt");

    EXPECT_TRUE(store.deleteSection("Merk_Liste"));
    EXPECT_FALSE(store.deleteSection("Merk_Liste"));
    EXPECT_FALSE(store.remove("Optionen", "Fehlt"));

    SettingsStore reopened(folder());
    EXPECT_TRUE(reopened.listSection("Merk_Liste").isEmpty());
    // An absent key returns its default, here the number 1, as the text "1".
    EXPECT_EQ(reopened.read("Merk_Liste", "Recent1", 1), "1");
    EXPECT_EQ(reopened.listSection("Optionen"), (Pairs{{"QuickTipp", "0"}}));

    // After the settings dialog clears "Optionen", the readers' defaults apply again.
    EXPECT_TRUE(reopened.deleteSection("Optionen"));
    // After the section is gone from the file, readNumber falls back to its default of 1.
    EXPECT_EQ(SettingsStore(folder()).readNumber("Optionen", "QuickTipp", 1), 1);
}

// None of these keys exist. Each reader returns its default, turned into text or checked by its
// own rule, and no file is created.
TEST_F(SettingsStoreTest, DefaultsOfAbsentKeysComeBackAsText) {
    SettingsStore store(folder());
    EXPECT_EQ(store.read("Optionen", "letzte Datei", 0), "0");
    EXPECT_EQ(store.read("Optionen", "QuickTipp", 1), "1");
    EXPECT_EQ(store.read("Optionen", "Rand", 11.5), "11.5");
    EXPECT_EQ(store.read("Optionen", "HTML-Briefpapier", "kein Briefpapier"), "kein Briefpapier");
    EXPECT_EQ(store.readNumber("Optionen", "QuickTipp", 1), 1);
    // The default 2.5 goes through the whole-number rule too: halves round to the even neighbour,
    // giving 2.
    EXPECT_EQ(store.readWhole("Optionen", "Rand", 2.5), 2);
    EXPECT_EQ(store.readStrict("Optionen", "Rand", 132.5), 132.5);
    // The default 40000 lies outside the 16-bit range, so even the default gives nullopt.
    EXPECT_EQ(store.readStrictInt16("Optionen", "Rand", 40000), std::nullopt);
    EXPECT_FALSE(store.contains("Optionen", "QuickTipp"));
    EXPECT_FALSE(QFile::exists(confPath())) << "reading must not create the file";
}

// numberText writes the shortest decimal text, and -0.0 becomes "0". The second loop checks that
// number() reads that text back to exactly the same double, for extreme and non-terminating values
// too.
TEST(NumberText, ShortestDecimalText) {
    const std::pair<double, const char*> rows[] = {
        {0, "0"},       {-0.0, "0"},      {1, "1"},     {30, "30"},         {-2, "-2"},
        {11.5, "11.5"}, {1e6, "1000000"}, {0.1, "0.1"}, {-132.6, "-132.6"}, {28800, "28800"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(ReadingRules::numberText(value), text) << value;
    for (double v : {1e300, -1e-300, 1.0 / 3})
        EXPECT_EQ(ReadingRules::number(ReadingRules::numberText(v)), v);
}

// One row per stored text: what each reading rule makes of it (German number format).
struct RuleRow {
    // The stored text; in the store test it serves as both key and value.
    const char* text;
    // The lenient rule: the leading number with '.' as the decimal point, and 0 when there is
    // none.
    double number;
    // That number rounded, halves to even; overflow clamps to the qint64 limits.
    qint64 whole;
    // The strict rule: the whole text must be a number in the default locale, German here;
    // otherwise nullopt.
    std::optional<double> strict;
};

// Worked case: "1.620" reads as 1.62 under number, rounds to 2 under whole, and is 1620 under
// strict, where the German '.' is a group separator. "132,5" stops at ',' for number (132) but is
// 132.5 under strict. "1e999" overflows to HUGE_VAL and clamps whole to qint64 max.
const RuleRow ruleRows[] = {
    {"0", 0, 0, 0},
    {"30", 30, 30, 30},
    {"-2", -2, -2, -2},
    {"+4", 4, 4, 4},
    {"  7  ", 7, 7, 7},
    {"\t-5", -5, -5, -5},
    {"1620", 1620, 1620, 1620},
    {"132,5", 132, 132, 132.5}, // "," is no decimal point for number
    {"1.620", 1.62, 2, 1620},   // ... and "." a group separator for strict
    {"11.5", 11.5, 12, std::nullopt},
    {"2.5", 2.5, 2, std::nullopt}, // halves go to the even neighbour
    {"3.5", 3.5, 4, std::nullopt},
    {"-2.5", -2.5, -2, std::nullopt},
    {"0,5", 0, 0, 0.5},
    {".5", 0.5, 0, std::nullopt},
    {"5.", 5, 5, std::nullopt},
    {"1e3", 1000, 1000, 1000},
    {"2.5E-1x", 0.25, 0, std::nullopt},
    {"1e", 1, 1, std::nullopt}, // an exponent without digits is no exponent
    {"1e+", 1, 1, std::nullopt},
    // Text where a number belongs.
    {"abc", 0, 0, std::nullopt},
    {" 12abc", 12, 12, std::nullopt},
    {"-3.5x", -3.5, -4, std::nullopt},
    {"", 0, 0, std::nullopt},
    {"   ", 0, 0, std::nullopt},
    {".", 0, 0, std::nullopt},
    {"-", 0, 0, std::nullopt},
    {"- 5", 0, 0, std::nullopt},
    {"x1", 0, 0, std::nullopt},
    {"inf", 0, 0, std::nullopt},
    {"nan", 0, 0, std::nullopt},
    {"1e999", HUGE_VAL, std::numeric_limits<qint64>::max(), std::nullopt},
    {"Standard", 0, 0, std::nullopt},
    {"/home/anna/Advent.txt", 0, 0, std::nullopt},
};

// Sets the German locale around each test and resets it to C afterwards, so that later tests are
// not affected.
class ReadingRulesTest : public SettingsStoreTest {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ReadingRulesTest, EachRuleOnEachText) {
    for (const RuleRow& row : ruleRows) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadingRules::number(text), row.number);
        EXPECT_EQ(ReadingRules::whole(text), row.whole);
        EXPECT_EQ(ReadingRules::strict(text), row.strict);
    }
}

// Each row's text is written as both key and value, including the empty and the blank key.
TEST_F(ReadingRulesTest, TheStoreAppliesTheRulesToTheStoredText) {
    {
        SettingsStore store(folder());
        for (const RuleRow& row : ruleRows)
            store.write("Optionen", QString::fromUtf8(row.text), QString::fromUtf8(row.text));
    }
    SettingsStore store(folder());
    for (const RuleRow& row : ruleRows) {
        const QString key = QString::fromUtf8(row.text);
        SCOPED_TRACE(row.text);
        EXPECT_EQ(store.readText("Optionen", key, "Vorgabe"), key);
        // A stored text wins over the default, whatever it holds.
        EXPECT_EQ(store.readNumber("Optionen", key, 99), row.number);
        EXPECT_EQ(store.readWhole("Optionen", key, 99), row.whole);
        EXPECT_EQ(store.readStrict("Optionen", key, 99), row.strict);
    }
}

// The value is rounded first, halves to even, and only then checked against the qint16 range.
// "32767,5" rounds to 32768 and fails; "32766,5" rounds to 32766; "-0,5" rounds to 0; "1,5" rounds
// to 2.
TEST_F(ReadingRulesTest, StrictInt16FailsOutsideItsRangeAfterRounding) {
    const std::pair<const char*, std::optional<qint16>> rows[] = {
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"32767,5", std::nullopt},
        {"32766,5", 32766},
        {"-0,5", 0},
        {"1,5", 2},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1e10", std::nullopt},
    };
    SettingsStore store(folder());
    for (const auto& [text, expected] : rows) {
        // The same key is overwritten for each row, so each read sees only that row's text.
        store.write("Optionen", "RTF-Text SchriftgrößePlus", text);
        EXPECT_EQ(store.readStrictInt16("Optionen", "RTF-Text SchriftgrößePlus", 0), expected)
            << text;
    }
}

TEST_F(SettingsStoreTest, HandEditedFileReads) {
    QDir().mkpath(folder());
    // TAVELIN_TEST_DATA is a string literal joined to the path at compile time; the result of the
    // copy is not checked.
    QFile::copy(TAVELIN_TEST_DATA "/settings/handwritten.conf", confPath());
    SettingsStore store(folder());
    EXPECT_FALSE(store.hadBrokenFile());
    const Pairs optionen{{"Sekunden", "60"},
                         {"Startdatei Ein/Aus", "1"},
                         {"letzte Datei", "/home/anna/Verse/Advent.txt"},
                         {"leer", ""}};
    EXPECT_EQ(store.listSection("Optionen"), optionen);
    EXPECT_EQ(store.listSection("Merk_Liste"), (Pairs{{"Recent1", "/tmp/a=b.txt"}}));
}

// One row per fixture with lines the reader cannot take: what the store keeps, which
// lines it passes over, and the file after the next write.
struct PartlyBrokenRow {
    // File name below TAVELIN_TEST_DATA "/settings/".
    const char* fixture;
    Pairs optionen;
    Pairs merkListe;
    // 1-based numbers of the lines the reader passed over, in ascending order.
    QList<qsizetype> skipped;
    const char* named; // how the message names the first skipped line
    // The exact file content after Design=2 has been written, once the skipped lines have been
    // dropped.
    const char* afterWrite;
};

// In broken-header, the unreadable "[Optionen" and the key below it are both skipped. Optionen is
// therefore empty after reading, and the write appends it after Merk_Liste.
const PartlyBrokenRow partlyBrokenRows[] = {
    {"broken-no-equals.conf",
     {{"Sekunden", "30"}, {"QuickTipp", "0"}},
     {},
     {3},
     "Zeile 3 „Diese Zeile hat kein Gleichheitszeichen“",
     "[Optionen]\nSekunden=30\nQuickTipp=0\nDesign=2\n"},
    {"broken-latin1.conf",
     {{"Sekunden", "30"}, {"QuickTipp", "0"}},
     {},
     {3},
     "Zeile 3 „FensterPosH\uFFFDhe=4500“",
     "[Optionen]\nSekunden=30\nQuickTipp=0\nDesign=2\n"},
    {"broken-escape.conf",
     {{"Sekunden", "30"}, {"QuickTipp", "0"}},
     {},
     {3},
     "Zeile 3 „letzte Datei=C:\\Verse\\Advent.txt“",
     "[Optionen]\nSekunden=30\nQuickTipp=0\nDesign=2\n"},
    {"broken-key-escape.conf",
     {{"Sekunden", "30"}, {"QuickTipp", "0"}},
     {},
     {3},
     "Zeile 3 „Musik\\Datei=/home/anna/Musik/Advent.wav“",
     "[Optionen]\nSekunden=30\nQuickTipp=0\nDesign=2\n"},
    {"broken-key-before-section.conf",
     {{"QuickTipp", "0"}},
     {},
     {1},
     "Zeile 1 „Sekunden=30“",
     "[Optionen]\nQuickTipp=0\nDesign=2\n"},
    // The keys below a section name that cannot be read belong to no known section:
    // they must not slip into the section before.
    {"broken-header.conf",
     {},
     {{"Recent1", "/home/anna/Verse/Advent.txt"}},
     {1, 2},
     "Zeile 1 „[Optionen“",
     "[Merk_Liste]\nRecent1=/home/anna/Verse/Advent.txt\n\n[Optionen]\nDesign=2\n"},
    {"broken-escaped-bracket.conf",
     {{"Sekunden", "30"}},
     {},
     {3, 4},
     "Zeile 3 „[Merk_Liste\\]“",
     "[Optionen]\nSekunden=30\nDesign=2\n"},
};

// gtest uses this to name a failing row by its fixture instead of printing the struct's bytes.
void PrintTo(const PartlyBrokenRow& row, std::ostream* os) {
    *os << row.fixture;
}

class PartlyBrokenFileTest : public SettingsStoreTest,
                             public ::testing::WithParamInterface<PartlyBrokenRow> {};

TEST_P(PartlyBrokenFileTest, KeepsTheReadableKeysAndDropsTheBadLinesAtTheNextWrite) {
    const PartlyBrokenRow& row = GetParam();
    // The file is written byte for byte, not copied, so the test can compare it with what the
    // store leaves behind.
    const QByteArray original = readAll(QString(TAVELIN_TEST_DATA "/settings/") + row.fixture);
    ASSERT_FALSE(original.isEmpty());
    QDir().mkpath(folder());
    writeAll(confPath(), original);
    // Copies of an earlier run in this and the next second must survive as they are.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int s = 0; s <= 1; ++s) {
        earlier << confPath() + ".unreadable-" + now.addSecs(s).toString("yyyyMMdd-HHmmss");
        writeAll(earlier.last(), "frühere Kopie");
    }

    // Two starts on the same file: both keep every readable key.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        testing::internal::CaptureStderr();
        SettingsStore store(folder());
        EXPECT_EQ(store.listSection("Optionen"), row.optionen);
        EXPECT_EQ(store.listSection("Merk_Liste"), row.merkListe);
        EXPECT_TRUE(store.hadBrokenFile());
        EXPECT_EQ(store.skippedLines(), row.skipped);
        // Reading alone leaves the broken file untouched, on both starts.
        EXPECT_EQ(readAll(confPath()), original) << "nothing may touch the file before a write";
        if (start == 2) {
            EXPECT_TRUE(store.write("Optionen", "Design", "2"));
        }
        const QString message = QString::fromStdString(testing::internal::GetCapturedStderr());
        // Each start prints exactly one line, naming the first skipped line, the file path and the
        // copy's name pattern.
        EXPECT_EQ(message.count(u'\n'), 1) << qPrintable(message);
        EXPECT_TRUE(message.contains(QString::fromUtf8(row.named))) << qPrintable(message);
        EXPECT_TRUE(message.contains(confPath())) << qPrintable(message);
        EXPECT_TRUE(message.contains(".unreadable-")) << qPrintable(message);
    }

    EXPECT_EQ(QString::fromUtf8(readAll(confPath())), QString::fromUtf8(row.afterWrite));
    QStringList copies = QDir(folder()).entryList({"Tavelin.conf.unreadable-*"}, QDir::Files);
    // Two earlier copies plus exactly one new copy: the reading-only first start made none.
    ASSERT_EQ(copies.size(), 3) << qPrintable(copies.join(' '));
    for (const QString& e : earlier) {
        EXPECT_EQ(readAll(e), "frühere Kopie");
        copies.removeAll(QFileInfo(e).fileName());
    }
    // After the two earlier copies are taken out of the list, the one left is the new copy, and it
    // must hold the original bytes.
    EXPECT_EQ(readAll(folder() + '/' + copies.value(0)), original);

    // The rewritten file reads cleanly, with no message.
    testing::internal::CaptureStderr();
    SettingsStore reopened(folder());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(reopened.hadBrokenFile());
    EXPECT_TRUE(reopened.skippedLines().isEmpty());
    // Design comes after the keys that were kept, since it was written last.
    EXPECT_EQ(reopened.listSection("Optionen"), row.optionen + Pairs({{"Design", "2"}}));
    EXPECT_EQ(reopened.listSection("Merk_Liste"), row.merkListe);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PartlyBrokenFileTest, ::testing::ValuesIn(partlyBrokenRows),
                         [](const auto& info) {
                             // "broken-no-equals.conf" becomes "broken_no_equals": the extension
                             // is cut and dashes are replaced, because gtest parameter names allow
                             // only letters, digits and '_'.
                             std::string name = info.param.fixture;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(SettingsStoreTest, ManySkippedLinesMakeOneShortMessage) {
    QDir().mkpath(folder());
    // A line of 517 characters, which the message must shorten.
    const QByteArray longLine = "Sehr lange Zeile " + QByteArray(500, 'x');
    writeAll(confPath(), "[Optionen]\nSekunden=30\n" + longLine +
                             "\nmit \x1b[31mSteuerzeichen\nnoch eine\nund eine\nletzte\n"
                             "QuickTipp=0\n");
    testing::internal::CaptureStderr();
    SettingsStore store(folder());
    const QString message = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(store.listSection("Optionen"), (Pairs{{"Sekunden", "30"}, {"QuickTipp", "0"}}));
    EXPECT_EQ(store.skippedLines(), (QList<qsizetype>{3, 4, 5, 6, 7}));
    EXPECT_EQ(message.count(u'\n'), 1) << qPrintable(message);
    // The message gives the count of skipped lines, shows only the first three, and sums up the
    // remaining two as "und 2 weitere".
    EXPECT_TRUE(message.contains("5 Zeilen")) << qPrintable(message);
    EXPECT_TRUE(message.contains("Zeile 3 „Sehr lange Zeile xxx")) << qPrintable(message);
    EXPECT_TRUE(message.contains("…“")) << qPrintable(message);
    // The long line is cut, with "…", before 60 x's in a row.
    EXPECT_FALSE(message.contains(QString(60, u'x'))) << qPrintable(message);
    // The escape character is replaced with U+FFFD, so the message cannot send terminal control
    // sequences.
    EXPECT_TRUE(message.contains("Zeile 4 „mit \uFFFD[31mSteuerzeichen“")) << qPrintable(message);
    EXPECT_FALSE(message.contains(u'\x1b'));
    EXPECT_TRUE(message.contains("Zeile 5 „noch eine“")) << qPrintable(message);
    EXPECT_FALSE(message.contains("Zeile 6")) << qPrintable(message);
    EXPECT_TRUE(message.contains("und 2 weitere")) << qPrintable(message);
}

// A file with a NUL byte is no text file: even the lines that look like settings are
// not taken from it.
TEST_F(SettingsStoreTest, FileThatIsNoTextGivesDefaultsSaysSoAndIsKeptBeforeTheFirstWrite) {
    // The length 30 is given explicitly because the literal holds a NUL: 11 + 12 bytes of text
    // lines, then 7 more bytes.
    const QByteArray original("[Optionen]\nSekunden=30\n\0\x01\x02\xff\xfe=\n", 30);
    QDir().mkpath(folder());
    writeAll(confPath(), original);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int s = 0; s <= 1; ++s) {
        earlier << confPath() + ".unreadable-" + now.addSecs(s).toString("yyyyMMdd-HHmmss");
        writeAll(earlier.last(), "frühere Kopie");
    }

    testing::internal::CaptureStderr();
    SettingsStore store(folder());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.hadBrokenFile());
    // The whole file is rejected, not single lines, so the list of skipped lines stays empty.
    EXPECT_TRUE(store.skippedLines().isEmpty());
    EXPECT_NE(message.find(confPath().toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find(".unreadable-"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    EXPECT_TRUE(store.listSection("Optionen").isEmpty());
    EXPECT_EQ(store.readNumber("Optionen", "Sekunden", 0), 0);
    EXPECT_EQ(store.readNumber("Optionen", "QuickTipp", 1), 1);
    // Nothing was read from the file, so there is nothing to remove, and nothing is written.
    EXPECT_FALSE(store.remove("Optionen", "Sekunden"));
    EXPECT_EQ(readAll(confPath()), original) << "nothing may touch the file before a write";

    // Two writes, but only one new copy is expected: the copy is made once per broken file.
    ASSERT_TRUE(store.write("Optionen", "QuickTipp", "0"));
    ASSERT_TRUE(store.write("Optionen", "Sekunden", "5"));
    QStringList copies = QDir(folder()).entryList({"Tavelin.conf.unreadable-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 3) << qPrintable(copies.join(' '));
    for (const QString& e : earlier) {
        EXPECT_EQ(readAll(e), "frühere Kopie");
        copies.removeAll(QFileInfo(e).fileName());
    }
    EXPECT_EQ(readAll(folder() + '/' + copies.value(0)), original);

    SettingsStore reopened(folder());
    EXPECT_FALSE(reopened.hadBrokenFile());
    EXPECT_EQ(reopened.listSection("Optionen"), (Pairs{{"QuickTipp", "0"}, {"Sekunden", "5"}}));
}

// A folder that sits at the file's path must be moved aside whole, contents included, on the first
// write.
TEST_F(SettingsStoreTest, FileThatCannotBeOpenedIsMovedAsideNotDestroyed) {
    // A folder where the file belongs cannot be read even by root.
    QDir().mkpath(confPath());
    writeAll(confPath() + "/inhalt", "bleibt");
    testing::internal::CaptureStderr();
    SettingsStore store(folder());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(confPath().toStdString()),
              std::string::npos);
    EXPECT_TRUE(store.hadBrokenFile());
    ASSERT_TRUE(store.write("Optionen", "QuickTipp", "0"));
    // QDir::Dirs is needed because the copy here is a folder.
    const QStringList copies =
        QDir(folder()).entryList({"Tavelin.conf.unreadable-*"}, QDir::Dirs | QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readAll(folder() + '/' + copies[0] + "/inhalt"), "bleibt");
    EXPECT_EQ(SettingsStore(folder()).read("Optionen", "QuickTipp", 1), "0");
}

TEST_F(SettingsStoreTest, FileWithoutReadPermissionIsMovedAsideNotDestroyed) {
    if (!permissionsApply()) GTEST_SKIP() << "running as root: file permissions do not apply";
    QDir().mkpath(folder());
    writeAll(confPath(), "[Optionen]\nSekunden=30\n");
    // Write-only: the file exists but cannot be read by its owner.
    QFile::setPermissions(confPath(), QFile::WriteOwner);
    testing::internal::CaptureStderr();
    SettingsStore store(folder());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.hadBrokenFile());
    ASSERT_TRUE(store.write("Optionen", "QuickTipp", "0"));
    const QStringList copies = QDir(folder()).entryList({"Tavelin.conf.unreadable-*"});
    ASSERT_EQ(copies.size(), 1);
    // The copy keeps the file's permissions, so read permission is given back before its content
    // is checked.
    QFile::setPermissions(folder() + '/' + copies[0], QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(folder() + '/' + copies[0]), "[Optionen]\nSekunden=30\n");
}

// The path runs through a plain file, so the folder can never be created.
TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueForThisRunAndRetriesLater) {
    // The store's folder lies below a plain file: no one, not even root, can create it.
    writeAll(tmp.filePath("Datei"), "x");
    const QString blocked = tmp.filePath("Datei/Tavelin");
    SettingsStore store(blocked);
    EXPECT_FALSE(store.write("Optionen", "Sekunden", "30"));
    // The failed write still holds the value in memory for this run.
    EXPECT_EQ(store.read("Optionen", "Sekunden", 0), "30");
    // A value the disk never received does not count as unchanged, so the write is tried again and
    // fails again.
    EXPECT_FALSE(store.write("Optionen", "Sekunden", "30")) << "an unchanged value must retry";
    EXPECT_FALSE(store.deleteSection("Optionen"));
    // After the failed delete, the listing is empty.
    EXPECT_TRUE(store.listSection("Optionen").isEmpty());
}

// The folder is made read-only, so the new file cannot be created next to the old one.
TEST_F(SettingsStoreTest, WriteToReadOnlyFolderFailsAndLeavesTheOldFile) {
    if (!permissionsApply()) GTEST_SKIP() << "running as root: folder permissions do not apply";
    {
        SettingsStore store(folder());
        ASSERT_TRUE(store.write("Optionen", "Sekunden", "5"));
    }
    const QByteArray before = readAll(confPath());
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
    SettingsStore store(folder());
    EXPECT_FALSE(store.write("Optionen", "Sekunden", "30"));
    EXPECT_EQ(store.read("Optionen", "Sekunden", 0), "30");
    EXPECT_EQ(readAll(confPath()), before);

    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The same value as before: it reaches the disk now because the earlier write of it had
    // failed.
    EXPECT_TRUE(store.write("Optionen", "Sekunden", "30")) << "the retry must reach the disk";
    EXPECT_EQ(SettingsStore(folder()).read("Optionen", "Sekunden", 0), "30");
}

// Each write goes through a temporary file and a rename. The inode changes, and a reader holding
// the old file keeps its old content.
TEST_F(SettingsStoreTest, EveryWriteReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
    SettingsStore store(folder()); // the folder does not exist yet
    ASSERT_TRUE(store.write("Optionen", "Sekunden", "5"));
    ino_t inode = inodeOf(confPath());
    QFile held(confPath());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));

    // A reader that opened the old file keeps seeing the old complete file, which
    // rewriting in place would not give.
    ASSERT_TRUE(store.write("Optionen", "Sekunden", "30"));
    EXPECT_EQ(held.readAll(), "[Optionen]\nSekunden=5\n");
    EXPECT_NE(inodeOf(confPath()), inode);
    inode = inodeOf(confPath());

    // Nothing changed: no disk write at all.
    ASSERT_TRUE(store.write("Optionen", "Sekunden", "30"));
    EXPECT_EQ(inodeOf(confPath()), inode);

    // Keys Recent1 to Recent9 for i = 0 to 19. Recent9 is written last at i = 17 (17 % 9 + 1 = 9),
    // so its value is "17"; removing Recent3 leaves 8 keys.
    for (int i = 0; i < 20; ++i)
        store.write("Merk_Liste", "Recent" + QString::number(i % 9 + 1), QString::number(i));
    ASSERT_TRUE(store.remove("Merk_Liste", "Recent3"));
    // After 20 writes and a remove, the folder holds only the store's file: no temporary files, no
    // copies.
    EXPECT_EQ(filesInFolder(), QStringList{"Tavelin.conf"});
    SettingsStore reopened(folder());
    EXPECT_FALSE(reopened.hadBrokenFile());
    EXPECT_EQ(reopened.listSection("Merk_Liste").size(), 8);
    EXPECT_EQ(reopened.read("Merk_Liste", "Recent9", 0), "17");
}

// A write killed between its temporary file and the rename leaves "Tavelin.conf.XXXXXX"
// (six letters, as QSaveFile names it). The next start removes exactly those, and only
// when no other instance is writing.
TEST_F(SettingsStoreTest, NextStartRemovesTheTemporaryFilesOfCutShortWrites) {
    // Only the store's file name plus '.' and exactly six letters or digits counts as temporary:
    // five or seven characters, a dash, a missing dot, another base name or an extra suffix does
    // not.
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {"Tavelin.conf.AbCdEf", true},      {"Tavelin.conf.q1W2e3", true},
        {"Tavelin.conf.AbCdE", false},      {"Tavelin.conf.AbCdEfG", false},
        {"Tavelin.conf.Ab-dEf", false},     {"Tavelin.confXAbCdEf", false},
        {"Anders.conf.AbCdEf", false},      {"Tavelin.conf.unreadable-20240101-120000", false},
        {"Tavelin.conf.AbCdEf.txt", false},
    };
    QDir().mkpath(folder());
    writeAll(confPath(), "[Optionen]\nSekunden=30\n");
    for (const auto& row : rows)
        writeAll(folder() + '/' + row.name, "[Optionen]\nSek");
    QDir().mkpath(folder() + "/Tavelin.conf.Ordner"); // not a file: stays

    // Another instance holds the store's folder while it writes: nothing goes.
    const int other = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(SettingsStore(folder()).read("Optionen", "Sekunden", 0), "30");
    for (const auto& row : rows)
        EXPECT_TRUE(QFile::exists(folder() + '/' + row.name)) << row.name;
    ::close(other);

    // Once the lock is gone, a new store removes the matching files, and only those.
    SettingsStore store(folder());
    EXPECT_FALSE(store.hadBrokenFile());
    EXPECT_EQ(store.read("Optionen", "Sekunden", 0), "30");
    for (const auto& row : rows)
        EXPECT_EQ(QFile::exists(folder() + '/' + row.name), !row.removed) << row.name;
    EXPECT_TRUE(QFileInfo(folder() + "/Tavelin.conf.Ordner").isDir());
}

// The second constructor argument replaces the default name of the file; a store with the default
// name does not see what was written to "Anders.conf".
TEST_F(SettingsStoreTest, ApplicationNameNamesTheFile) {
    SettingsStore store(folder(), "Anders");
    EXPECT_EQ(store.filePath(), folder() + "/Anders.conf");
    ASSERT_TRUE(store.write("Optionen", "k", "v"));
    EXPECT_TRUE(QFile::exists(folder() + "/Anders.conf"));
    EXPECT_FALSE(SettingsStore(folder()).contains("Optionen", "k"));
}

} // namespace
