// Finding verses: folding of case, accents and German spellings, several words, and
// the byte prefilter that must never drop a line the full match would take.
#include "text/Search.h"

#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>

#include "text/Encoding.h"

namespace {

// One row of the match table: what was typed, a verse, and whether the verse should match.
struct MatchCase {
    const char* name;
    const char16_t* typed;
    const char16_t* verse;
    bool hit;
};

// The rows check several foldings: ü, ue and bare u meet in both directions, ß meets ss, accents
// fall away and a soft hyphen vanishes. Every typed word must occur inside the verse, in any
// order, but not spread across a blank. Regex characters count as plain characters.
const MatchCase Cases[] = {
    {"umlaut typed, ae spelt", u"Grüße", u"Viele Gruesse aus Bremen", true},
    {"umlaut typed, capitals", u"Grüße", u"HERZLICHE GRÜSSE", true},
    {"umlaut typed, bare vowel", u"Grüße", u"Grusse und Kusse", true},
    {"ae typed, umlaut spelt", u"Gruesse", u"Liebe Grüße", true},
    {"bare vowel typed, umlaut spelt", u"fur", u"Fürchte dich nicht", true},
    {"oe and ö", u"Hoelle", u"Himmel und Hölle", true},
    {"ss typed, ß spelt", u"strasse", u"Die Straße ist lang", true},
    {"ß typed, ss spelt", u"Straße", u"die STRASSE", true},
    {"accent typed away", u"cafe", u"Ein Café in Paris", true},
    {"accent typed, none spelt", u"à", u"Voila a la carte", true},
    {"accent on capital", u"ecole", u"L'ÉCOLE", true},
    {"decomposed umlaut", u"Fürst", u"Der Fu\u0308rst", true},
    {"inside a longer word", u"gnad", u"Aus Gnaden seid ihr gerettet", true},
    {"er inside Feuer", u"er", u"das Feuer", true},
    {"several words, any order", u"Friede Gnade", u"Gnade sei mit euch und Friede", true},
    {"several words, one missing", u"Friede Liebe", u"Gnade sei mit euch und Friede", false},
    {"words across a line break", u"Gnade Friede", u"Gnade sei mit euch\u2028und Friede", true},
    {"blanks around and between", u"  Gnade \t  Friede ", u"Friede und Gnade", true},
    {"regex characters literally", u"a.b", u"axb", false},
    {"regex characters found", u"(1+1)*", u"Rechne (1+1)* 2", true},
    {"star alone is no wildcard", u".*", u"nichts davon", false},
    {"a different word", u"Liebe", u"Der Glaube", false},
    {"not across words", u"Gnadesei", u"Gnade sei", false},
    {"soft hyphen inside a word", u"Gnade", u"Gna\u00ADde", true},
};

// Every hit must also pass the byte prefilter mayMatch, because the prefilter sees a file's raw
// bytes before any decoding.
TEST(SearchMatch, Table) {
    for (const MatchCase& c : Cases) {
        const search::Query query{QString::fromUtf16(c.typed)};
        const QString verse = QString::fromUtf16(c.verse);
        EXPECT_EQ(query.matches(verse), c.hit) << c.name;
        // The byte prefilter lets every hit through, in both encodings of a file.
        if (c.hit) {
            EXPECT_TRUE(query.mayMatch(verse.toUtf8())) << c.name << " (UTF-8)";
            // Windows-1252 is tried only when toWindows1252 reports the verse lossless. Verses
            // holding U+2028 or a combining mark are checked in UTF-8 alone.
            bool lossless = false;
            const QByteArray cp1252 = Encoding::toWindows1252(verse, &lossless);
            if (lossless) {
                EXPECT_TRUE(query.mayMatch(cp1252)) << c.name << " (Windows-1252)";
            }
        }
    }
}

// Queries of nothing, blanks, a tab or a no-break space count as empty, and an empty query matches
// no verse at all.
TEST(SearchMatch, EmptyOrBlankIsNoSearch) {
    for (const char16_t* typed : {u"", u"   ", u"\t \u00A0 "}) {
        const search::Query query{QString::fromUtf16(typed)};
        EXPECT_TRUE(query.isEmpty());
        EXPECT_FALSE(query.matches(u"irgendein Vers"));
    }
}

// expandedFold lowercases, spells umlauts out (ü as ue, Ä as ae), writes ß as ss, drops other
// accents and writes Œ as oe. contractedFold maps both ü and ue to u, so "Grüße" and "Gruesse"
// both become "grusse".
TEST(SearchFold, Forms) {
    EXPECT_EQ(search::expandedFold(u"Grüße ÄÖÜ"), QStringLiteral("gruesse aeoeue"));
    EXPECT_EQ(search::contractedFold(u"Grüße Gruesse"), QStringLiteral("grusse grusse"));
    EXPECT_EQ(search::expandedFold(u"Élan Ça Ñ Œuvre"), QStringLiteral("elan ca n oeuvre"));
}

// The anchor is a piece every spelling holds: no bare vowel inside it.
TEST(SearchAnchor, NoVowelThatMayBeSpeltLonger) {
    // gruesse, grusse and the UTF-8 bytes of Grüße all contain "sse". Any stretch that includes
    // the u differs between them.
    EXPECT_EQ(search::Query(u"Grüße").anchor(), QByteArray("sse"));
    const QByteArray anchor = search::Query(u"Strauß").anchor();
    for (qsizetype i = 0; i + 1 < anchor.size(); ++i)
        EXPECT_FALSE(anchor[i] == 'a' || anchor[i] == 'o' || anchor[i] == 'u') << anchor.data();
}

// Lines the prefilter passes hold every hit; the rest it mostly keeps back.
TEST(SearchLines, CandidatesHoldEveryHit) {
    // One buffer mixes CRLF, LF and a lone CR. It holds UTF-8 capitals, a Windows-1252 line, and
    // "Ärger ohne Grün", which has grü but not grüße.
    const QByteArray bytes = "Der Herr ist mein Hirte\r\n"
                             "Liebe GR\xC3\x9c\xC3\x9f"
                             "E aus Rom\n"
                             "nichts davon\rGruesse zum Schluss\n"
                             "M\xFC"
                             "de und Gr\xFC\xDF"
                             "e\n" // Windows-1252
                             "\xC3\xA4rger ohne Gr\xC3\xBC"
                             "n\n"
                             "letzte gruesse";
    const search::Query query(u"grüße");
    QStringList hits;
    int candidates = 0;
    // Candidates come as a byte start and length. Each is decoded and run through the full match,
    // so only real hits are collected; the callback returns true every time.
    query.forEachCandidateLine(bytes, [&](qsizetype start, qsizetype length) {
        ++candidates;
        const QString line = Encoding::decodeText(QByteArrayView(bytes).sliced(start, length));
        if (query.matches(line)) hits << line;
        return true;
    });
    EXPECT_EQ(
        hits,
        (QStringList{QStringLiteral("Liebe GRÜßE aus Rom"), QStringLiteral("Gruesse zum Schluss"),
                     QStringLiteral("Müde und Grüße"), QStringLiteral("letzte gruesse")}));
    EXPECT_LE(candidates, 5); // the first and the third line never come near
}

// A text file's line is folded straight from its bytes: it must match exactly as its
// decoded text does, in either encoding and for bytes of any kind.
TEST(SearchLineBytes, MatchAsTheDecodedLine) {
    // Every query meets every line, among them an emoji, the replacement character and the single
    // letter e.
    const char16_t* const queries[] = {u"grüße", u"Gruesse", u"fur", u"ae", u"cafe",
                                       u"e",     u"Straße",  u"a ß", u"er", u"é",
                                       u"😀",     u"gnade",   u"�",   u"oe"};
    // The lines cover a byte-order mark at the start and inside, precomposed and decomposed
    // accents, a capital sharp s, and soft hyphens. They also cover broken UTF-8 (overlong,
    // surrogate, above the Unicode range, cut short), C1 bytes, a NUL, an empty line and line
    // separators. For each pair, matchesLine on the bytes must equal matches on decodeText's
    // result.
    const QByteArray lines[] = {
        "GRUESSE aus Rom",
        "Liebe Gr\xC3\xBC\xC3\x9F"
        "e", // UTF-8
        "M\xFC"
        "de Gr\xFC\xDF"
        "e", // Windows-1252
        "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
        "e",                // a byte-order mark, dropped
        "\xEF\xBB\xBF\xFC", // a mark before what is no UTF-8
        "Gr\xC3\xBC\xEF\xBB\xBF\xC3\x9F"
        "e",                            // a mark inside stays (and folds away)
        "Caf\xC3\xA9 und Cafe\xCC\x81", // precomposed and decomposed
        "Caf\xE9",
        "gro\xE1\xBA\x9E"
        "E", // capital sharp s
        "Gna\xC2\xAD"
        "de, Gna\xAD"
        "de", // soft hyphen in UTF-8, then not UTF-8
        "Gna\xC2\xAD"
        "de",
        "\xF0\x9F\x98\x80 Freude",
        "\xC0\x80 overlong",
        "\xED\xA0\x80 surrogate",
        "\xF5\x80\x80\x80 above",
        "cut short \xC3",
        "\x81\x8D\x8F\x90\x9D und \x80\x85\x9F",
        "Ma\xC3\x9F und Masse, \xC3\x84rger",
        QByteArray("Gnade\0Null", 11),
        "",
        "\xE2\x80\xA8 Gnade \xC2\xA0",
        "Fe\xC3\xBC"
        "er",
    };
    for (const char16_t* typed : queries) {
        const search::Query query{QString::fromUtf16(typed)};
        for (const QByteArray& line : lines) {
            const QString text = Encoding::decodeText(line);
            EXPECT_EQ(query.matchesLine(line), query.matches(text))
                << QString::fromUtf16(typed).toStdString() << " in " << line.toHex(' ').data();
        }
    }
    // Lines made of such pieces at random, the same seed each run.
    const QByteArray pieces[] = {"a",        "e",
                                 "u",        "o",
                                 "s",        "G",
                                 " ",        "\xC3\xBC",
                                 "\xC3\x9F", "\xFC",
                                 "\xDF",     "\xC3",
                                 "\xE9",     "\xEF\xBB\xBF",
                                 "r",        "\xC3\x84",
                                 "\xCC\x88", "\xE1\xBA\x9E",
                                 "\x9F",     "E"};
    // A linear congruential generator from a fixed start gives the same 3000 lines each run. Only
    // the upper 16 bits are used, since the low bits of such a generator repeat with short
    // periods.
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    const char16_t* const typedAtRandom[] = {u"grüße", u"ue", u"ss", u"é", u"aeu", u"gra"};
    QList<QByteArray> made;
    for (int n = 0; n < 3000; ++n) {
        QByteArray line;
        // Each line has 0 to 11 pieces. Lone lead bytes, combining marks and Windows-1252 bytes
        // meet at the joins, so valid and broken sequences both arise.
        const unsigned length = next() % 12;
        for (unsigned i = 0; i < length; ++i)
            line += pieces[next() % std::size(pieces)];
        made << line;
        for (const char16_t* typed : typedAtRandom) {
            const search::Query query{QString::fromUtf16(typed)};
            EXPECT_EQ(query.matchesLine(line), query.matches(Encoding::decodeText(line)))
                << QString::fromUtf16(typed).toStdString() << " in " << line.toHex(' ').data();
        }
    }
    // The same lines as a file: the prefilter passes every line that matches.
    const QByteArray file = made.join('\n');
    // Lines are joined with one '\n' each, so a line starts at the sum of the earlier sizes plus
    // one per earlier line. Every line that matchesLine accepts must have its start among the
    // prefilter's candidates.
    for (const char16_t* typed : typedAtRandom) {
        const search::Query query{QString::fromUtf16(typed)};
        QList<qsizetype> passed;
        query.forEachCandidateLine(file, [&](qsizetype start, qsizetype) {
            passed << start;
            return true;
        });
        qsizetype start = 0;
        for (const QByteArray& line : made) {
            if (query.matchesLine(line)) {
                EXPECT_TRUE(passed.contains(start))
                    << QString::fromUtf16(typed).toStdString() << " in " << line.toHex(' ').data();
            }
            start += line.size() + 1;
        }
    }
}

} // namespace
