#pragma once
// QuickTipp draws from HTML and RTF files of any layout, shared by the window and the
// command line. A file laid out one verse per line keeps the line draw; any other is
// drawn from its verse index, built at the first such draw.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/VerseIndexStore.h"
#include "text/html/HtmlVerses.h"

struct DrawHooks {
    std::function<float()> random;
    // After every drawn line that is no verse; false cancels. May be empty.
    std::function<bool()> lineStep;
    // Now and then while an index is built, with the verses found so far; false
    // cancels. May be empty.
    std::function<bool(quint64 verses)> indexStep;
    // The verse to draw (from 0) among the file's `count` verses of its index, in place of
    // a random one: the draw then goes to the index at once. May be empty.
    std::function<quint64(quint64 count)> choose;
};

// How a verse file's verses are found, by its kind.
VerseIndexStore::Build htmlIndexBuild(const QString& path);
VerseIndexStore::Build htmlIndexBuild(html::FileEncoding encoding);
VerseIndexStore::Build rtfIndexBuild();
VerseIndexStore::Build textIndexBuild();
VerseIndexStore::Build fortuneIndexBuild();

struct HtmlQuickTipp {
    std::optional<QString> entry; // the verse's HTML, as the page shows it
    QString text;                 // its text, as a browser shows it
    bool cancelled = false;
};
HtmlQuickTipp drawHtmlVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks);

struct RtfQuickTipp {
    std::optional<QByteArray> document;
    // The document is the file's header, the drawn line and "}": its first paragraph
    // is the header's. Otherwise it holds the drawn paragraph alone.
    bool withHeaderParagraph = false;
    bool cancelled = false;
};
RtfQuickTipp drawRtfVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks);

// A line of a text file that is a verse, decoded, drawn from the verse index (for a
// draw with `choose`).
struct TextQuickTipp {
    std::optional<QString> line;
    bool cancelled = false;
};
TextQuickTipp drawTextVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks);

// One entry of a fortune collection: through strfile's index beside it ("NAME.dat")
// when that fits the file, else through the verse index.
struct FortuneQuickTipp {
    std::optional<QString> entry; // its text, line ends as LF
    bool cancelled = false;
};
FortuneQuickTipp drawFortuneEntry(const QString& path, VerseIndexStore& store,
                                  const DrawHooks& hooks);
// Entry `number` (from 0) of strfile's index of the collection, in the index's order;
// nothing when there is no index that fits. `count` receives its count.
std::optional<QString> strfileEntry(const QString& path,
                                    const std::function<quint64(quint64)>& pick,
                                    quint64* count = nullptr);
