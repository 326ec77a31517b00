/*
 * Adds the verse on screen to the kept file for its kind in the program folder, and opens such a
 * file. keep() checks that there is a verse, reads the existing kept file, and passes its bytes
 * and the verse to the kind's append function (line, fortune entry, RTF paragraph or HTML verse).
 * It then writes the result through QSaveFile. Every outcome becomes one text for panel 1.
 * mnuGemerkteVerse_Click picks an existing kept file and opens it through
 * OpenCommands::openOwnVerseFile, so it is read like any verse file and joins the recent list
 * once.
 */
#include "app/files/KeptVerses.h"

#include "app/files/OpenCommands.h"
#include "platform/RichTextView.h"
#include "rtf/RtfKeep.h"
#include "text/VerseText.h"
#include "text/html/HtmlKeep.h"
#include "text/kept/KeptVerses.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Either condition alone makes the file read-only: the owner's write bit is missing, or this
// process cannot write the file.
bool markedReadOnly(const QFileInfo& info) {
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

// Only Added carries the new document's bytes. NotValid, and any value outside the listed cases,
// become kept NotValid.
kept::Kept keptFromRtf(const rtf::KeptDocument& document) {
    switch (document.outcome) {
    case rtf::KeepOutcome::Added:
        return {kept::Outcome::Added, document.document};
    case rtf::KeepOutcome::AlreadyKept:
        return {kept::Outcome::AlreadyKept, {}};
    case rtf::KeepOutcome::Empty:
        return {kept::Outcome::Empty, {}};
    case rtf::KeepOutcome::NotValid:
        break;
    }
    return {kept::Outcome::NotValid, {}};
}

// Text, fortune and any other kind share the plain-text wording.
QString notValidText(VerseKind kind) {
    switch (kind) {
    case VerseKind::Rtf:
        return QStringLiteral("kein vollständiges RTF-Dokument");
    case VerseKind::Html:
        return QStringLiteral("kein HTML-Dokument");
    default:
        return QStringLiteral("keine Textdatei");
    }
}

} // namespace

KeptVerses::KeptVerses(Session& state, IFrmTipView& view, const Paths& paths, OpenCommands& open)
    : m_state(state), m_view(view), m_paths(paths), m_open(open) {}

void KeptVerses::mnuMerken_Click() {
    m_view.setPanel1(keep());
}

QString KeptVerses::keep() {
    const VerseKind kind = verseKindOf(m_state.Buch);
    // An empty name means fileNameFor gives no kept file for this Buch.
    const QString name = kept::fileNameFor(m_state.Buch);
    if (name.isEmpty() || !m_state.Verse.contains(m_state.Versindex))
        return QStringLiteral("Kein Vers zum Merken");
    // A file that is not found leaves the verses of the one before in the list, but on
    // screen stands the text that says so: there is no verse to keep.
    if (!QFileInfo::exists(m_state.Buch) &&
        m_view.text1().text() ==
            notFoundText(m_state.Buch, m_paths.programFolder, QStringLiteral("Tavelin")))
        return QStringLiteral("Kein Vers zum Merken");
    const QString entry = m_state.Verse.at(m_state.Versindex);

    QString path = QDir(m_paths.programFolder).filePath(name);
    QFileInfo info(path);
    // A link stays a link: the file it leads to is the kept file.
    if (info.isSymLink() && info.exists()) info = QFileInfo(info.canonicalFilePath());
    path = info.absoluteFilePath();
    const QString notKept = QStringLiteral(" – Vers nicht gemerkt");
    const bool existed = info.exists();
    // An existing directory or other non-file under the kept name is reported and left alone.
    if (existed && !info.isFile()) return name + QStringLiteral(" ist keine Datei") + notKept;

    QByteArray bytes;
    // A kept file that does not exist yet starts from empty bytes, which the append functions
    // receive as they are.
    if (existed) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return name + QStringLiteral(" kann nicht gelesen werden") + notKept;
        bytes = file.readAll();
        // A read that ends in error is reported like a failed open, so a partly read file is never
        // extended and written back.
        if (file.error() != QFileDevice::NoError)
            return name + QStringLiteral(" kann nicht gelesen werden") + notKept;
    }

    kept::Kept result;
    switch (kind) {
    case VerseKind::Text:
        result = kept::appendLine(bytes, entry);
        break;
    case VerseKind::Fortune:
        result = kept::appendFortuneEntry(bytes, entry);
        break;
    case VerseKind::Rtf:
        result = keptFromRtf(rtf::keepParagraph(bytes, entry.toUtf8()));
        break;
    case VerseKind::Html:
        result = html::appendVerse(bytes, entry);
        break;
    case VerseKind::None:
        break;
    }
    // The outcome is checked before the permission checks. So a verse already kept, or a kept file
    // that is not valid, is reported even when the file is read-only.
    switch (result.outcome) {
    case kept::Outcome::Empty:
        return QStringLiteral("Kein Vers zum Merken");
    case kept::Outcome::AlreadyKept:
        return QStringLiteral("Dieser Vers ist schon gemerkt in ") + name;
    case kept::Outcome::NotValid:
        return name + QStringLiteral(" ist ") + notValidText(kind) +
               QStringLiteral(" und bleibt unverändert") + notKept;
    case kept::Outcome::Added:
        break;
    }
    // Only a verse that is to be written asks whether it may be.
    if (existed && markedReadOnly(info))
        return name + QStringLiteral(" ist schreibgeschützt") + notKept;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || markedReadOnly(folder))
        return QStringLiteral("Programm-Ordner nicht beschreibbar") + notKept;

    // Written beside the old file and renamed over it: until the rename the old file
    // is whole, after it the new one.
    QSaveFile out(path);
    // The steps run in order and stop at the first failure. For an existing file, its permissions
    // are copied to the new one. The write must take every byte, and commit replaces the old file.
    const bool written = out.open(QIODevice::WriteOnly) &&
                         (!existed || out.setPermissions(info.permissions())) &&
                         out.write(result.bytes) == result.bytes.size() && out.commit();
    if (!written) {
        // Cancelling drops the half-written new file; the old kept file stays as it was.
        out.cancelWriting();
        return name + QStringLiteral(" kann nicht geschrieben werden") + notKept;
    }
    return QStringLiteral("Vers gemerkt in ") + name +
           (existed ? QString() : QStringLiteral(" (neu angelegt)"));
}

// Candidates are tried in the order candidateNames gives. The first existing file of the kind on
// screen ends the search. Without one, the most recently modified candidate is chosen. For
// example, a fortune kept file found first is replaced by a later text kept file when a text verse
// is on screen.
void KeptVerses::mnuGemerkteVerse_Click() {
    const VerseKind kind = verseKindOf(m_state.Buch);
    const QDir folder(m_paths.programFolder);
    QString chosen;
    QDateTime newest;
    for (const QString& name : kept::candidateNames(kind, m_state.Buch)) {
        const QFileInfo info(folder.filePath(name));
        if (!info.isFile()) continue;
        // The kept file of the kind on screen; without one, the one kept in last.
        if (kind != VerseKind::None && verseKindOf(name) == kind) {
            chosen = info.absoluteFilePath();
            break;
        }
        // The first file found is always taken, since newest starts invalid. Later files replace
        // it only if they were modified more recently.
        if (chosen.isEmpty() || info.lastModified() > newest) {
            chosen = info.absoluteFilePath();
            newest = info.lastModified();
        }
    }
    if (chosen.isEmpty()) {
        m_view.setPanel1(
            QStringLiteral("Noch keine Verse gemerkt (Bearbeiten > Vers merken, Strg+D)"));
        return;
    }
    m_open.openOwnVerseFile(chosen);
}
