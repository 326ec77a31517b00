#pragma once
// Finding verses by the words a user half remembers. A verse is a hit when it holds
// every word typed, each anywhere (also inside a longer word), whatever the letter
// case and accents, and whichever German spelling either side uses: "ä", "ae" and "a"
// are one letter, and so are "ö", "oe", "o" and "ü", "ue", "u", and "ß" and "ss".
//
// Two folded forms carry this. The expanded form writes each letter in lower case
// without accents, an umlaut as its vowel and "e", "ß" as "ss". The contracted form
// then takes every "ae", "oe", "ue" as the bare vowel. A word is found when the verse's
// contracted form holds the word's contracted form ("Grusse" finds "Grüße"), or its
// expanded form holds the word's expanded form (which keeps "er" found in "Feuer",
// whose contracted form "feur" lost it).
//
// For files of any size, a verse's bytes are first tested against a piece of one word
// that every spelling of it holds as plain ASCII (the anchor); only lines with the
// anchor, or with a character that may spell part of it, are folded, and a text
// file's line is folded straight from its bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace search {

// Lower case, accents and marks dropped, "ä" as "ae", "ß" as "ss".
QString expandedFold(QStringView text);
// The expanded form with "ae", "oe" and "ue" taken as "a", "o" and "u".
QString contractedFold(QStringView text);

class Query {
  public:
    // The words of what was typed, split at white space.
    explicit Query(QStringView typed);

    // Nothing to search for: the typed text was empty or only blanks.
    bool isEmpty() const { return m_words.empty(); }
    QStringList words() const;

    // Whether a verse's text holds every word.
    bool matches(QStringView text) const;

    // The same for a line's bytes, decoded as a text file's line is (UTF-8 when valid,
    // else Windows-1252): folded straight from the bytes, without a string per line.
    bool matchesLine(QByteArrayView line) const;

    // The bytes of a verse or line (UTF-8 or Windows-1252): false only when its text
    // cannot match, so that most verses need no decoding.
    bool mayMatch(QByteArrayView bytes) const;

    // The lines of `bytes` that may match (see mayMatch), in order, given as
    // onLine(start, length) without their line ends; false from onLine stops. Lines
    // end at LF, CR or CR LF; the last line needs no end. Returns false when stopped.
    bool forEachCandidateLine(QByteArrayView bytes,
                              const std::function<bool(qsizetype, qsizetype)>& onLine) const;

    // The ASCII piece every spelling of a word holds (lower case).
    QByteArray anchor() const { return m_anchors.empty() ? QByteArray() : m_anchors[0].text; }

  private:
    struct Word {
        QString expanded;
        QString contracted;
        std::string expandedBytes; // the two forms in UTF-8
        std::string contractedBytes;
    };
    // A piece that every spelling of a word holds. The first is looked for in the
    // file; a line that has it is passed only when it may hold the others too.
    struct Anchor {
        QByteArray text;
        // Per BMP character: 0 not yet known, 1 it cannot be part of it, 2 it may.
        mutable std::vector<std::uint8_t> helps;
    };
    bool mayHoldAll(const char* line, qsizetype size) const;
    bool foldedHoldsAnchors(QByteArrayView bytes) const;
    static qsizetype nextAnchor(const Anchor& a, const char* data, qsizetype from, qsizetype size);
    static qsizetype nextSpelling(const Anchor& a, const char* data, qsizetype from,
                                  qsizetype size);
    static qsizetype lineStart(const char* data, qsizetype floor, qsizetype at);
    static qsizetype lineEnd(const char* data, qsizetype at, qsizetype size);
    static bool mayHelpSpell(const Anchor& a, char32_t c);
    static bool spellsAsRead(const Anchor& a, QByteArrayView line);

    std::vector<Word> m_words;
    std::vector<Anchor> m_anchors;
    // The words are well-formed UTF-16, so a piece of UTF-8 holds a word's bytes
    // exactly when the decoded text holds the word.
    bool m_wellFormed = true;
    bool m_asciiWords = true; // every expanded form is ASCII
};

} // namespace search
