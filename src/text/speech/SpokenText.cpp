/*
 * Puts a Bible reference at the start of a verse into words for a speech engine. spokenVerse joins
 * the shown text's non-blank lines, trimmed, with LF and hands the result to spokenReference. That
 * function walks a Scanner over the text: an optional ordinal, a book word looked up in Books, a
 * chapter, then an optional verse, range or "f."/"ff.", and last a check of the character that
 * follows. When any step fails, the text comes back unchanged. On success only the scanned part is
 * replaced and the rest is appended as it stands.
 */
#include "text/speech/SpokenText.h"

#include <array>

namespace speech {
namespace {

// A book: the spellings it is written with (compared without case and without a final
// dot) and its spoken name. A book of several parts takes its ordinal before the name;
// Johannes is the gospel without one and a letter with one.
struct Book {
    // Each spelling is matched against the whole letter run that Scanner::letters reads, not as a
    // prefix: "Mos" finds Mose, "Mosx" finds nothing.
    std::initializer_list<const char16_t*> spellings;
    const char16_t* spoken;
    // Checked at the top of spokenReference: with 2, "1 Kor" and "2 Kor" pass, while "Kor" and "3
    // Kor" come back unchanged.
    int parts; // 0: no ordinal; n: needs an ordinal 1 .. n; -3: an ordinal 1 .. 3 is optional
};

const Book Books[] = {
    {{u"Mo", u"Mose", u"Mos", u"Moses"}, u"Buch Mose", 5},
    {{u"Jos", u"Josua"}, u"Josua", 0},
    {{u"Ri", u"Richter"}, u"Richter", 0},
    {{u"Rut", u"Ruth"}, u"Rut", 0},
    {{u"Sam", u"Samuel"}, u"Samuel", 2},
    {{u"Kön", u"Koen", u"Könige", u"Koenige", u"Kg", u"Kge"}, u"Könige", 2},
    {{u"Chr", u"Chron", u"Chronik"}, u"Chronik", 2},
    {{u"Esr", u"Esra"}, u"Esra", 0},
    {{u"Neh", u"Nehemia"}, u"Nehemia", 0},
    {{u"Est", u"Ester", u"Esther"}, u"Ester", 0},
    {{u"Hi", u"Hiob", u"Ijob"}, u"Hiob", 0},
    {{u"Ps", u"Psalm", u"Psalmen", u"Psa"}, u"Psalm", 0},
    {{u"Spr", u"Sprüche", u"Sprueche"}, u"Sprüche", 0},
    {{u"Pred", u"Prediger", u"Koh", u"Kohelet"}, u"Prediger", 0},
    {{u"Hld", u"Hoheslied"}, u"Hoheslied", 0},
    {{u"Jes", u"Jesaja"}, u"Jesaja", 0},
    {{u"Jer", u"Jeremia"}, u"Jeremia", 0},
    {{u"Klgl", u"Klagelieder"}, u"Klagelieder", 0},
    {{u"Hes", u"Hesekiel", u"Ez", u"Ezechiel"}, u"Hesekiel", 0},
    {{u"Dan", u"Daniel"}, u"Daniel", 0},
    {{u"Hos", u"Hosea"}, u"Hosea", 0},
    {{u"Joel"}, u"Joel", 0},
    {{u"Am", u"Amos"}, u"Amos", 0},
    {{u"Obd", u"Obadja", u"Ob"}, u"Obadja", 0},
    {{u"Jona", u"Jon"}, u"Jona", 0},
    {{u"Mi", u"Micha"}, u"Micha", 0},
    {{u"Nah", u"Nahum"}, u"Nahum", 0},
    {{u"Hab", u"Habakuk"}, u"Habakuk", 0},
    {{u"Zef", u"Zefanja", u"Zeph", u"Zephanja"}, u"Zefanja", 0},
    {{u"Hag", u"Haggai"}, u"Haggai", 0},
    {{u"Sach", u"Sacharja"}, u"Sacharja", 0},
    {{u"Mal", u"Maleachi"}, u"Maleachi", 0},
    {{u"Mt", u"Matth", u"Mat", u"Matthäus"}, u"Matthäus", 0},
    {{u"Mk", u"Mark", u"Markus"}, u"Markus", 0},
    {{u"Lk", u"Luk", u"Lukas"}, u"Lukas", 0},
    {{u"Joh", u"Johannes"}, u"Johannes", -3},
    {{u"Apg", u"Apostelgeschichte"}, u"Apostelgeschichte", 0},
    {{u"Röm", u"Roem", u"Rö", u"Römer"}, u"Römer", 0},
    {{u"Kor", u"Korinther"}, u"Korinther", 2},
    {{u"Gal", u"Galater"}, u"Galater", 0},
    {{u"Eph", u"Epheser"}, u"Epheser", 0},
    {{u"Phil", u"Philipper"}, u"Philipper", 0},
    {{u"Kol", u"Kolosser"}, u"Kolosser", 0},
    {{u"Thess", u"Thes", u"Thessalonicher"}, u"Thessalonicher", 2},
    {{u"Tim", u"Timotheus"}, u"Timotheus", 2},
    {{u"Tit", u"Titus"}, u"Titus", 0},
    {{u"Phlm", u"Philemon", u"Phm"}, u"Philemon", 0},
    {{u"Petr", u"Pt", u"Petrus"}, u"Petrus", 2},
    {{u"Hebr", u"Heb", u"Hebräer"}, u"Hebräer", 0},
    {{u"Jak", u"Jakobus"}, u"Jakobus", 0},
    {{u"Jud", u"Judas"}, u"Judas", 0},
    {{u"Offb", u"Off", u"Offenbarung", u"Apk"}, u"Offenbarung", 0},
    // The books between the testaments that Luther's Bible carries.
    {{u"Jdt", u"Judit", u"Judith"}, u"Judit", 0},
    {{u"Weish", u"Weisheit"}, u"Weisheit", 0},
    {{u"Tob", u"Tobit", u"Tobias"}, u"Tobit", 0},
    {{u"Sir", u"Sirach"}, u"Sirach", 0},
    {{u"Bar", u"Baruch"}, u"Baruch", 0},
    {{u"Makk", u"Makkabäer"}, u"Makkabäer", 2},
};

// "Erstes Buch Mose", but "Erster Korinther": the name decides the ending.
QString ordinalWord(int n, bool neuter) {
    // n must lie in 1 .. 5; spokenReference only reads an ordinal from the digits 1 to 5.
    static const std::array<const char16_t*, 5> Stems = {u"Erst", u"Zweit", u"Dritt", u"Viert",
                                                         u"Fünft"};
    return QString::fromUtf16(Stems[n - 1]) + QLatin1String(neuter ? "es" : "er");
}

bool isDash(QChar c) {
    return c == u'-' || c == u'\u2013' || c == u'\u2014';
}

class Scanner {
  public:
    explicit Scanner(QStringView text) : m_text(text) {}

    // pos is public, so callers can save it and set it back to undo a step that did not match.
    qsizetype pos = 0;

    bool atEnd() const { return pos >= m_text.size(); }
    // Past the end this gives a null QChar, which matches none of the tests made on it.
    QChar peek(qsizetype ahead = 0) const {
        return pos + ahead < m_text.size() ? m_text[pos + ahead] : QChar();
    }
    void skipBlanks() {
        // Only spaces, tabs and no-break spaces are skipped. A line end stops the skip, so a
        // reference does not run over a line.
        while (!atEnd() && (peek() == u' ' || peek() == u'\t' || peek() == u'\u00A0'))
            ++pos;
    }
    // Up to three digits, not starting with 0.
    QStringView number() {
        const qsizetype start = pos;
        // At most four digits are read. Four digits, none, or a leading 0 reject the number and
        // put pos back: "118" gives 118, while "0" and "1234" give nothing.
        while (!atEnd() && peek().isDigit() && pos - start < 4)
            ++pos;
        if (pos == start || pos - start > 3 || m_text[start] == u'0' ||
            (!atEnd() && peek().isDigit())) {
            pos = start;
            return {};
        }
        return m_text.mid(start, pos - start);
    }
    QStringView letters() {
        const qsizetype start = pos;
        while (!atEnd() && peek().isLetter())
            ++pos;
        return m_text.mid(start, pos - start);
    }
    QStringView rest() const { return m_text.mid(std::min(pos, m_text.size())); }

  private:
    QStringView m_text;
};

const Book* bookNamed(QStringView word) {
    for (const Book& book : Books)
        for (const char16_t* spelling : book.spellings)
            if (word.compare(QStringView(spelling), Qt::CaseInsensitive) == 0) return &book;
    return nullptr;
}

// A verse: its number and an optional letter for a part of it ("4a").
QString verseAt(Scanner& s) {
    // "4a" gives "4a". "16f." gives "16" and leaves the f for spokenReference. "4ab" gives "4",
    // since the letter after the a would make it a word.
    const QStringView n = s.number();
    if (n.isEmpty()) return {};
    QString verse = n.toString();
    // Parts of a verse are a to e; an "f" is "and the following".
    if (s.peek() >= u'a' && s.peek() <= u'e' && !s.peek(1).isLetter()) {
        verse += s.peek();
        ++s.pos;
    }
    return verse;
}

} // namespace

QString spokenReference(QStringView text) {
    Scanner s(text);
    s.skipBlanks();
    // Blanks before the reference stay in front of the spoken words.
    const qsizetype start = s.pos;

    int ordinal = 0;
    // A single digit 1 to 5, then an optional dot and blanks: "1.Kor", "1. Kor" and "1Kor" all
    // read ordinal 1. "12 Kor" reads none and then fails at the book.
    if (s.peek().isDigit() && s.peek() >= u'1' && s.peek() <= u'5' && !s.peek(1).isDigit()) {
        ordinal = s.peek().digitValue();
        ++s.pos;
        if (s.peek() == u'.') ++s.pos;
        s.skipBlanks();
    }
    const QStringView word = s.letters();
    const Book* book = word.isEmpty() ? nullptr : bookNamed(word);
    if (!book) return text.toString();
    // A book with parts needs its ordinal. An ordinal needs a book with parts and may not exceed
    // their count, so "4 Joh" and "2 Ps" are left alone.
    if (ordinal == 0 && book->parts > 0) return text.toString();
    if (ordinal != 0 && (book->parts == 0 || ordinal > std::abs(book->parts)))
        return text.toString();
    if (s.peek() == u'.') ++s.pos;
    s.skipBlanks();

    const QStringView chapter = s.number();
    if (chapter.isEmpty()) return text.toString();

    QString spoken;
    // Only Mose has parts 5, so only it takes the neuter "Erstes"; every other book takes
    // "Erster".
    if (ordinal != 0) spoken = ordinalWord(ordinal, book->parts == 5) + u' ';
    spoken += QString::fromUtf16(book->spoken) + u' ' + chapter.toString();

    const qsizetype afterChapter = s.pos;
    bool verses = false;
    if (s.peek() == u',' || s.peek() == u':') {
        ++s.pos;
        s.skipBlanks();
        const QString first = verseAt(s);
        if (!first.isEmpty()) {
            verses = true;
            QString last;
            const qsizetype beforeRange = s.pos;
            s.skipBlanks();
            if (isDash(s.peek())) {
                ++s.pos;
                s.skipBlanks();
                last = verseAt(s);
            }
            // If no verse follows the dash, pos goes back to just after the first verse, and the
            // dash stays in the text that follows.
            if (last.isEmpty()) s.pos = beforeRange;
            if (!last.isEmpty()) {
                spoken += QStringLiteral(", Verse ") + first + QStringLiteral(" bis ") + last;
            } else {
                spoken += QStringLiteral(", Vers ") + first;
                const qsizetype beforeFollowing = s.pos;
                s.skipBlanks();
                const QStringView rest = s.rest();
                // The dot is required. "16f" without it leaves pos before the f, and the final
                // check then rejects the whole reference because a letter follows.
                if (rest.startsWith(QLatin1String("ff."))) {
                    spoken += QStringLiteral(" und folgende");
                    s.pos += 3;
                } else if (rest.startsWith(QLatin1String("f."))) {
                    spoken += QStringLiteral(" und folgender");
                    s.pos += 2;
                } else {
                    s.pos = beforeFollowing;
                }
            }
        } else {
            // A comma or colon without a verse is left unread, so the check below finds it and
            // returns the text unchanged: "Ps 23, und" stays as written.
            s.pos = afterChapter;
        }
    }
    // A reference ends at a blank, a line end or a punctuation mark; "Ps 23" alone
    // stands only on its own line, so that "Am 5. Tag" stays a sentence.
    const QChar next = s.peek();
    if (verses) {
        // After verses, only a letter, digit or comma rejects. "Ps 23,4,6" stays as written, while
        // "Ps 23,4." becomes "Psalm 23, Vers 4.".
        if (!s.atEnd() && (next.isLetterOrNumber() || next == u',')) return text.toString();
    } else if (!s.atEnd() && next != u'\n' && next != u'\r') {
        return text.toString();
    }
    return text.left(start).toString() + spoken + s.rest().toString();
}

QString spokenVerse(QStringView shownText) {
    QString joined;
    qsizetype from = 0;
    // Each line is trimmed and dropped when blank, so the empty piece between the CR and LF of a
    // CR LF vanishes.
    const auto addLine = [&](QStringView line) {
        if (line.trimmed().isEmpty()) return;
        if (!joined.isEmpty()) joined += u'\n';
        joined += line.trimmed();
    };
    for (qsizetype i = 0; i < shownText.size(); ++i) {
        if (shownText[i] == u'\r' || shownText[i] == u'\n') {
            addLine(shownText.mid(from, i - from));
            from = i + 1;
        }
    }
    addLine(shownText.mid(from));
    // "  Ps 23,1\r\n\r\nDer Herr" reaches this call as "Ps 23,1\nDer Herr" and comes back as
    // "Psalm 23, Vers 1\nDer Herr".
    return spokenReference(joined);
}

} // namespace speech
