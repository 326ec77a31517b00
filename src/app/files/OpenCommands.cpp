/*
 * Opens verse files through the file dialog, chooses the start file, and switches it on or off. A
 * chosen path goes to takeVerseFile, which sets Buch and the "Datei" setting of its kind.
 * Reading::einlesen then reads it. An archive is first handed to Supplement through the
 * mnuEntpacken menu tag, and Supplement's last result is put back in panel 1 after the reading.
 */
#include "app/files/OpenCommands.h"

#include "app/MenuState.h"
#include "app/desktop/RecentFiles.h"
#include "app/files/Supplement.h"
#include "app/verses/Reading.h"
#include "text/files/OpenRules.h"

namespace {
const QString ProductName = QStringLiteral("Tavelin");
const QString StartFileCaption = QStringLiteral("Startdatei... ");
} // namespace

OpenCommands::OpenCommands(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                           IDialogs& dialogs, Reading& reading, RecentFiles& recent,
                           Supplement& supplement, MenuState& menus)
    : m_state(state), m_options(options), m_view(view), m_paths(paths), m_dialogs(dialogs),
      m_reading(reading), m_recent(recent), m_supplement(supplement), m_menus(menus) {}

// Kind 0 leaves Buch and every setting untouched, for example for an archive. einlesen then reads
// the file that was already current.
void OpenCommands::takeVerseFile(const QString& path) {
    const int kind = files::verseKindOfPath(path);
    if (kind == 0) return;
    m_state.Buch = path;
    m_options.write(Setting::Datei(kind), m_state.Buch);
}

void OpenCommands::mnuÖffnen_Click() {
    const std::optional<QString> chosen = m_dialogs.openFile(
        {QStringLiteral("Öffnen"), QString(), files::openFilterString(), 1,
         files::collectionsFilterString(), QString::fromLatin1(files::FortuneFolder)});
    if (!chosen || chosen->isEmpty()) return;
    const QString& f = *chosen;
    // A refused file, one of the program's own, gets only the refusal text. It is not opened,
    // unpacked or listed.
    if (const auto refusal = files::ownFileRefusal(f, m_paths.programFolder, ProductName)) {
        m_view.setPanel1(*refusal);
        return;
    }
    const bool unpack = files::openAction(f).unpack;
    if (unpack) {
        // The tag carries the path: Supplement's archivePath prefers a tag that names an existing
        // file.
        m_view.setMenuTag(Menu::mnuEntpacken, f);
        m_supplement.mnuEntpacken_Click();
    }
    takeVerseFile(f);
    // Every file that was not refused joins the list, archives included.
    m_recent.addRecent(f);
    m_reading.einlesen();
    // The reading writes the current file into panel 1; what the unpacking did (a
    // refused entry above all) must stay readable there.
    if (unpack && !m_supplement.lastResult().isEmpty()) m_view.setPanel1(m_supplement.lastResult());
}

void OpenCommands::openOwnVerseFile(const QString& path) {
    takeVerseFile(path);
    // The check keeps a path that is already listed from being added again.
    if (!m_recent.isListed(path)) m_recent.addRecent(path);
    m_reading.einlesen();
}

void OpenCommands::mnuStartdateiwählen_Click() {
    // A collection can be the start file too: the same extra filter as "Öffnen".
    const std::optional<QString> chosen = m_dialogs.openFile(
        {QStringLiteral("Startdatei wählen"), QString(), files::startFileFilterString(), 1,
         files::collectionsFilterString(), QString::fromLatin1(files::FortuneFolder)});
    // "0" is written before the answer is examined. No choice at all turns it into "Standard" with
    // a bare caption. An empty path leaves "0".
    m_options.write(Setting::Startdatei, QStringLiteral("0"));
    if (!chosen) {
        m_options.write(Setting::Startdatei, QStringLiteral("Standard"));
        m_view.setMenuCaption(Menu::mnuStartdateiwählen, StartFileCaption);
        return;
    }
    if (chosen->isEmpty()) return;
    const QString& f = *chosen;
    // The Startdatei setting gets the chosen path even when takeVerseFile ignores it because it is
    // not a verse kind.
    takeVerseFile(f);
    m_options.write(Setting::Startdatei, f);
    m_view.setMenuCaption(Menu::mnuStartdateiwählen, StartFileCaption + f);
    // Choosing a start file also switches it on, both in the setting and in the menu's check mark.
    m_options.write(Setting::StartdateiEinAus, QStringLiteral("1"));
    m_view.setMenuChecked(Menu::mnuStartdateiEinAus, true);
    m_reading.einlesen();
}

void OpenCommands::mnuStartdateiEinAus_Click() {
    // The setting gets the opposite of the current check mark. The mark itself is not touched
    // here, and Menüchecken runs after the write.
    m_options.write(Setting::StartdateiEinAus, m_view.menuChecked(Menu::mnuStartdateiEinAus)
                                                   ? QStringLiteral("0")
                                                   : QStringLiteral("1"));
    m_menus.Menüchecken();
}
