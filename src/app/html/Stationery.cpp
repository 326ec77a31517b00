/*
 * Picks the stationery page that frames the HTML verse, loads its head, and handles the three
 * stationery menu commands. Hintergrund gathers settings and session values into one choice, lets
 * the choice function pick a file, and stores that file's head in DateiAnfang. It reads the
 * change-page list through Wechselseiteneinlesen only when needed. Every command writes the
 * settings first, then updates the menu checks, reloads the stationery and finally shows the verse
 * again, so the redrawn page sees the new settings.
 */
#include "app/html/Stationery.h"

#include <QDir>
#include <QFile>

#include "app/MenuState.h"
#include "app/display/VerseDisplay.h"
#include "platform/FileServices.h"
#include "text/Encoding.h"
#include "text/VerseText.h"
#include "text/html/Stationery.h"

namespace {
const QString DialogTitle = QStringLiteral("Briefpapier öffnen");
const QString DialogFilter =
    QStringLiteral("Briefpapier (*Briefpapier*.htm;*.html)|*Briefpapier*.htm;*Briefpapier*.html|"
                   "HTML Dokument, Internetseite (*.htm;*.html)|*.htm;*.html|"
                   "Alle Dateien (*.*)|*.*|");

// The files of a folder, in name order so that the list does not depend on the file
// system.
QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

Stationery::Stationery(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                       IDialogs& dialogs, IRandom& random, MenuState& menus,
                       std::function<void()> showAgain)
    : m_state(state), m_options(options), m_view(view), m_paths(paths), m_dialogs(dialogs),
      m_random(random), m_menus(menus), m_showAgain(std::move(showAgain)) {}

// The pages are appended to Wechselseiten; Hintergrund calls this only while the list is empty.
void Stationery::Wechselseiteneinlesen() {
    const QString folder = m_paths.programFolder;
    m_state.Wechselseiten += html::stationeryPages(folder, filesOf(folder));
}

void Stationery::Hintergrund() {
    html::StationeryChoice choice;
    choice.setting = m_options.read(Setting::HtmlBriefpapier);
    choice.change = static_cast<int>(m_options.read(Setting::Briefpapierwechsel));
    choice.quickTipp = m_state.StartTipp == 0;
    // The letter is drawn only where the draw is made, so that other draws keep
    // their numbers.
    if (choice.change > 0 && choice.quickTipp) choice.r = m_random.next();
    // The program folder is scanned again only while the list is still empty, so a folder with no
    // change pages is rescanned on every call.
    if (choice.change > 0 && m_state.Wechselseiten.isEmpty()) Wechselseiteneinlesen();
    choice.wechselseiten = m_state.Wechselseiten;
    choice.seitenindex = m_state.Seitenindex;
    choice.buch = m_state.Buch;
    const QString page = html::chooseStationeryPage(choice, filesOf, Files::fileExists);
    // When no page is chosen or the file cannot be opened, DateiAnfang keeps its previous head.
    if (page.isEmpty()) return;
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) return;
    m_state.DateiAnfang = html::stationeryHead(Encoding::decodeText(file.readAll()));
}

void Stationery::mnuHTMHintergrund_Click() {
    IDialogs::OpenFile dialog;
    dialog.title = DialogTitle;
    dialog.initDir = m_paths.programFolder;
    dialog.filter = DialogFilter;
    dialog.filterIndex = 1;
    const std::optional<QString> chosen = m_dialogs.openFile(dialog);
    if (!chosen || chosen->isEmpty()) return;
    // Any extension beginning with "htm", in any case, is accepted. A file picked through the
    // "Alle Dateien" filter with another extension is dropped without a message, and no setting
    // changes.
    if (!extensionName(*chosen).toLower().startsWith(QLatin1String("htm"))) return;
    m_options.write(Setting::HtmlBriefpapier, *chosen);
    // Choosing a fixed page turns the automatic change off. HtmlVersePage::show then takes the
    // name from the HtmlBriefpapier value just written.
    m_options.write(Setting::Briefpapierwechsel, QStringLiteral("0"));
    m_menus.Menüchecken();
    Hintergrund();
    m_showAgain();
}

void Stationery::mnuHTMHintergrundStandard_Click() {
    m_options.write(Setting::HtmlBriefpapier, QStringLiteral("Original"));
    m_options.write(Setting::Briefpapierwechsel, QStringLiteral("0"));
    m_menus.Menüchecken();
    Hintergrund();
    m_showAgain();
}

void Stationery::mnuBriefpapierwechselautom_Click() {
    // The menu's check mark is read as the current state. Checked means the change was on, so "0"
    // is written and the mark is cleared, and the reverse when unchecked.
    const bool on = m_view.menuChecked(Menu::mnuBriefpapierwechselautom);
    m_options.write(Setting::Briefpapierwechsel, on ? QStringLiteral("0") : QStringLiteral("1"));
    m_view.setMenuChecked(Menu::mnuBriefpapierwechselautom, !on);
    m_menus.Menüchecken();
    Hintergrund();
    m_showAgain();
}
