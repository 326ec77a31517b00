// The recent-files list: the store's section is read into a copy, the list rules work
// on the copy, and the keys they changed are written back.
#include "app/desktop/RecentFiles.h"

#include "app/verses/Reading.h"
#include "text/files/OpenRules.h"

namespace {
const QString ProductName = QStringLiteral("Tavelin");
}

RecentFiles::RecentFiles(Session& state, Options& options, IFrmTipView& view, IDialogs& dialogs,
                         Reading& reading)
    : m_state(state), m_options(options), m_view(view), m_dialogs(dialogs), m_reading(reading) {}

files::RecentSection RecentFiles::readSection() const {
    files::RecentSection section;
    // "Recent0" is kept with the others so that the shift's writes compare right.
    for (int k = 0; k <= files::RecentSlots; ++k) {
        const TextSetting slot = Setting::Recent(k);
        if (m_options.contains(slot)) section.insert(slot.key, m_options.read(slot));
    }
    return section;
}

void RecentFiles::writeChanged(const files::RecentSection& before,
                               const files::RecentSection& after) {
    for (int k = 0; k <= files::RecentSlots; ++k) {
        const TextSetting slot = Setting::Recent(k);
        const auto it = after.find(slot.key);
        if (it == after.end()) continue; // the rules never remove a key
        if (!before.contains(slot.key) || before.value(slot.key) != *it) m_options.write(slot, *it);
    }
}

void RecentFiles::showMenu(const files::RecentMenu& menu) {
    // Entries beyond the first empty slot are left as they are: only clearing hides.
    for (int k = 1; k <= menu.captions.size(); ++k) {
        m_view.setMenuVisible(mnuRecent(k), true);
        m_view.setMenuCaption(mnuRecent(k), menu.captions[k - 1]);
    }
    m_state.Recentzahl = static_cast<qint16>(menu.recentzahl);
    m_view.setMenuEnabled(Menu::mnuRecentListelöschen, menu.clearEnabled);
}

void RecentFiles::RecentDateien() {
    showMenu(files::RecentDateien(readSection()));
}

bool RecentFiles::isListed(const QString& path) const {
    for (int k = 1; k <= files::RecentSlots; ++k) {
        const TextSetting slot = Setting::Recent(k);
        if (m_options.contains(slot) && m_options.read(slot) == path) return true;
    }
    return false;
}

void RecentFiles::Runterrücken() {
    const files::RecentSection before = readSection();
    files::RecentSection after = before;
    files::Runterrücken(after);
    writeChanged(before, after);
}

void RecentFiles::addRecent(const QString& path) {
    const files::RecentSection before = readSection();
    files::RecentSection after = before;
    const files::RecentMenu menu = files::addRecent(after, m_state.Recentzahl, path);
    writeChanged(before, after);
    showMenu(menu);
}

void RecentFiles::mnuRecent_Click(int k) {
    m_state.Recentindex = static_cast<qint16>(k);
    Recentindexlesen();
}

void RecentFiles::Recentindexlesen() {
    m_state.Buch = files::recentEntry(readSection(), m_state.Recentindex);
    // Another extension (an archive from the open dialog) changes only Buch.
    const int kind = files::verseKindOfPath(m_state.Buch);
    if (kind != 0) {
        m_options.write(Setting::Datei(kind), m_state.Buch);
        m_state.Fensterumstellung = static_cast<WindowKind>(kind);
    }
    m_reading.einlesen();
}

void RecentFiles::mnuRecentListelöschen_Click() {
    const files::RecentSection section = readSection();
    const MsgAnswer answer = m_dialogs.messageBox(files::recentClearTitle(ProductName),
                                                  files::recentClearQuestion(section),
                                                  MsgButtons::OkCancel, MsgIcon::Question, 2);
    if (answer != MsgAnswer::Ok) return;
    for (int k = 1; k <= files::RecentSlots; ++k) {
        m_view.setMenuVisible(mnuRecent(k), false);
        m_view.setMenuCaption(mnuRecent(k), QString());
    }
    m_options.deleteSection(Section::MerkListe);
    RecentDateien();
}
