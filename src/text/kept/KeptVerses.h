#pragma once
// The user's file of kept verses ("Gemerkte Verse" in the program folder), one per kind
// of verse file, and what keeping a verse does to a text file or a fortune collection:
// the new bytes of the file, or why it stays as it is. A verse is kept once: two verses
// are the same when their texts are, white space aside.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "text/VerseText.h"

namespace kept {

inline constexpr char BaseName[] = "Gemerkte Verse";

// The kept file's name for a verse file of that kind: "Gemerkte Verse.txt", ".rtf",
// ".htm" or ".html" (as the current file is named), and for a fortune collection
// "Gemerkte Verse" without extension, which is read as a collection again. Empty for
// a file of no verse kind.
QString fileNameFor(const QString& currentFile);

// Every name a kept file may have, the one for `kind` first.
QStringList candidateNames(VerseKind kind, const QString& currentFile);

// A verse's text as it is compared: white space runs as one blank, none at the ends.
QString comparable(QStringView text);

enum class Outcome {
    Added,       // `bytes` is the whole new file
    AlreadyKept, // the file holds the verse already; nothing to write
    NotValid,    // the file is not of its kind (binary, unfinished); it stays as it is
    Empty,       // the verse has no text
};

struct Kept {
    Outcome outcome = Outcome::NotValid;
    QByteArray bytes;
};

// A text file, one verse per line: the line appended, in the file's encoding (UTF-8
// for a new file or a UTF-8 one; Windows-1252 while that holds the verse, else the
// whole file turned to UTF-8, which loses nothing) and with its kind of line end.
Kept appendLine(QByteArrayView file, QStringView line);

// A fortune collection: the entry appended after a "%" line; its line breaks stay.
Kept appendFortuneEntry(QByteArrayView file, QStringView entry);

// The lines of a text file as the program reads them (CR LF, CR or LF ends a line).
QStringList textLines(QByteArrayView file);

} // namespace kept
