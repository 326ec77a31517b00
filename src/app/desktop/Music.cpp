// The music button pair and the music menu.
#include "app/desktop/Music.h"
#include "app/Options.h"
#include "platform/FileServices.h"

namespace {
// Shown as the title of the file dialog that mnuMusikDatei_Click opens.
const QString MusicDialogTitle = QStringLiteral("Musikdatei wählen");
// The music dialog starts in the system's sound folder.
const QString MusicDialogFolder = QStringLiteral("/usr/share/sounds");
// Each part ends in "|" and the parts come in pairs, a description followed by its patterns, which
// gives four pairs: MIDI only, the usual music types, WAV only and all files.
const QString MusicFilter =
    QStringLiteral("kleine Musikdatei (*.mid)|*.mid|") +
    QStringLiteral("Musikdateien (*.mid, *.wav, *.rmi;*.mp*)|*.mid;*.wav;*.rmi;*.mp*|") +
    QStringLiteral("Musikdatei (*.wav)|*.wav|") + QStringLiteral("Alle Dateien (*.*)|*.*|");
} // namespace

Music::Music(Options& options, IFrmTipView& view, const Paths& paths, IDialogs& dialogs,
             IMusicService& player)
    : m_options(options), m_view(view), m_paths(paths), m_dialogs(dialogs), m_player(player) {
    // The handler captures this; the destructor clears it again, so the player never calls onState
    // on a destroyed object.
    m_player.setStateHandler([this](MusicState state) { onState(state); });
}

Music::~Music() {
    // The player may outlive this room; it must not report to it any more.
    m_player.setStateHandler({});
}

QString Music::programFolderMusicFile() const {
    // The name found by firstMatch is joined to the program folder, so callers get a full path; it
    // serves as the default wherever Musikdatei has no value.
    return Files::join(m_paths.programFolder,
                       Files::firstMatch(m_paths.programFolder, QStringLiteral("*.wav")));
}

void Music::onState(MusicState state) {
    // A Failed state reaches panel 1 only while m_reportFailure is set, which is only after
    // Picture2A_Click; play() and Picture2_Click clear it, so failures from activation, the menu
    // or a stopped player stay silent.
    if (state == MusicState::Failed && m_reportFailure) m_view.setPanel1(NoMusicFile);
}

void Music::play(const QString& file) {
    // Cleared before the call, so a Failed state reported during play() or afterwards is not
    // shown.
    m_reportFailure = false;
    m_player.play(file);
}

void Music::Picture2A_Click() {
    m_view.setImageVisible(Control::Picture2A, false);
    const QString file = m_options.read(Setting::Musikdatei, programFolderMusicFile());
    // Set before m_player.play, so a failure the player reports at once or later still reaches
    // onState with reporting on.
    m_reportFailure = true;
    m_player.play(file);
    // A missing file is reported at once without waiting for the player; if the player also
    // reports Failed, panel 1 gets the same text twice.
    if (!Files::fileExists(file)) m_view.setPanel1(NoMusicFile);
}

void Music::Picture2_Click() {
    m_view.setImageVisible(Control::Picture2A, true);
    // Cleared before unloading, so no later Failed state from the stopped file writes to panel 1.
    m_reportFailure = false;
    m_player.unload();
}

void Music::mnuMusikEinAus_Click() {
    // The check mark as it was before the click decides the new value; this method does not change
    // the mark itself, and only m_menüchecken, when set, runs afterwards.
    if (m_view.menuChecked(Menu::mnuMusikEinAus)) {
        // Switching off only stores "0"; the player is neither stopped nor unloaded here.
        m_options.write(Setting::MusikEinAus, QStringLiteral("0"));
    } else {
        m_options.write(Setting::MusikEinAus, QStringLiteral("1"));
        play(m_options.read(Setting::Musikdatei, programFolderMusicFile()));
    }
    if (m_menüchecken) m_menüchecken();
}

void Music::mnuMusikDatei_Click() {
    const std::optional<QString> chosen =
        m_dialogs.openFile({MusicDialogTitle, MusicDialogFolder, MusicFilter, 2, {}, {}});
    // No answer from the dialog resets Musikdatei to the program folder's WAV if it exists, else
    // to "0", and the caption shows what was stored; with no WAV present the caption becomes
    // "Musikdatei...0".
    if (!chosen) {
        const QString fallback = programFolderMusicFile();
        m_options.write(Setting::Musikdatei,
                        Files::fileExists(fallback) ? fallback : QStringLiteral("0"));
        m_view.setMenuCaption(Menu::mnuMusikDatei,
                              QStringLiteral("Musikdatei...") +
                                  m_options.read(Setting::Musikdatei, QStringLiteral("0")));
        return;
    }
    // An answer that is present but empty leaves the setting, the mark and the caption unchanged.
    if (chosen->isEmpty()) return;
    // A path that does not exist is ignored; the chosen file plays from the next
    // activation or the next switching on, not now.
    if (!Files::fileExists(*chosen)) return;
    m_options.write(Setting::Musikdatei, *chosen);
    // A usable choice also switches the music setting on and checks its entry, keeping the mark
    // and the setting in step.
    m_options.write(Setting::MusikEinAus, QStringLiteral("1"));
    m_view.setMenuChecked(Menu::mnuMusikEinAus, true);
    m_view.setMenuCaption(Menu::mnuMusikDatei, QStringLiteral("Musikdatei...") + *chosen);
}
