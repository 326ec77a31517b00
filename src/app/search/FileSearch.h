#pragma once
// Searching the verses of a file for the words typed: over the entries read (full-list
// mode), or through the whole file in pieces, whatever its size (QuickTipp mode and
// the command line). Hits are handed over as they are found.
#include <QByteArrayView>
#include <QString>
#include <functional>

#include "platform/VerseIndexStore.h"
#include "text/Search.h"
#include "text/VerseList.h"
#include "text/VerseText.h"

struct SearchHit {
    qint64 number = 0; // the entry (1-based) of the verse list; the verse's byte in a file
    QString text;      // the verse as plain text, line ends as LF
    QString entry;     // what the window shows of it: the line, the one-paragraph RTF
                       // document, the HTML fragment, the fortune entry
};

struct SearchHooks {
    // Each hit in file order; false stops the search.
    std::function<bool(const SearchHit&)> onHit;
    // Where set, every hit comes here instead, as its number and its text (as
    // SearchHit::text) in UTF-8. A text file's hits are then never made into strings:
    // for printing millions of them.
    std::function<bool(qint64 number, QByteArrayView text)> onHitUtf8;
    // Where set and false, a text file's hit comes to onHit with its number only, its
    // line not decoded: for hits that are counted, not listed.
    std::function<bool()> textWanted;
    // Now and then with the bytes (or entries) gone through; false cancels.
    std::function<bool(qint64 done)> stillWanted;
};

enum class SearchEnd {
    Done,       // every verse was looked at
    Stopped,    // onHit or stillWanted said so
    Unreadable, // the file cannot be opened
    Vanished,   // the file was removed or cut short while it was searched
};

// The plain text of an entry of the verse list of a file of `kind`.
QString plainEntryText(const QString& entry, VerseKind kind);

SearchEnd searchList(const VerseList& verses, VerseKind kind, const search::Query& query,
                     const SearchHooks& hooks);

// Reads the file in pieces of a few MiB: memory stays bounded by the longest verse.
// RTF, HTML and fortune verses are taken by their verse index when one is stored for
// the file, else by the kind's own scan.
SearchEnd searchFile(const QString& path, VerseKind kind, const search::Query& query,
                     VerseIndexStore& indexes, const SearchHooks& hooks);
