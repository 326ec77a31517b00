#include "app/files/Launching.h"

#include <QFileInfo>

#include "platform/RichTextView.h"
#include "text/files/MailAddress.h"

namespace {
const QString ProductName = QStringLiteral("Tavelin");
}

Launching::Launching(Session& state, IFrmTipView& view, const Paths& paths,
                     IProgramLauncher& launcher, IPrintDialog& printDialog)
    : m_state(state), m_view(view), m_paths(paths), m_launcher(launcher),
      m_printDialog(printDialog) {}

QString Launching::homepageAddress() {
    return QStringLiteral("https://www.tavelin.de/");
}

void Launching::launch(files::LaunchEntry entry, const QString& target) {
    const files::LaunchResult result =
        launchFirst(m_launcher, files::launchCandidates(entry, target));
    // A successful start leaves the status bar alone.
    if (!result.ok()) m_view.setPanel1(files::launchFailedText());
}

void Launching::launchBuch(files::LaunchEntry entry) {
    // The path is one argument as it is: no short form, so Buch stays unchanged.
    launch(entry, m_state.Buch);
}

void Launching::Bildprogramm() {
    // Seitenindex counts from 1, as the navigation draws and steps it.
    const qsizetype page = m_state.Seitenindex;
    if (!QFileInfo::exists(m_state.Bild) && m_view.visible(Control::WebBrowser1) && page >= 1 &&
        page <= m_state.Wechselseiten.size())
        m_state.Bild = m_state.Wechselseiten.at(page - 1);
    launch(files::LaunchEntry::Bild, m_state.Bild);
}

void Launching::mnuZwischenablage_Click() {
    launch(files::LaunchEntry::Zwischenablage);
}

void Launching::mnuDateiOrdner_Click() {
    launch(files::LaunchEntry::Ordner, files::folderOfFile(m_state.Buch));
}

void Launching::mnuHomepage_Click() {
    launch(files::LaunchEntry::Adresse, homepageAddress());
}

void Launching::mnuKatechismus_Click() {
    const QString page = m_paths.programFolder + QStringLiteral("/kleiner katechismus.htm");
    // A missing page cannot be shown: the same status text as a failed start, without
    // handing a missing file to the desktop.
    if (!QFileInfo(page).isFile()) {
        m_view.setPanel1(files::launchFailedText());
        return;
    }
    launch(files::LaunchEntry::Adresse, page);
}

void Launching::mnuEMail_Click() {
    const files::MailFields fields =
        files::mailFields(number(m_state.Fensterumstellung), ProductName, m_view.text1().text());
    launch(files::LaunchEntry::Adresse, files::mailAddress(fields));
}

void Launching::mnuDrucken_Click() {
    // Cancelling the printer dialog prints nothing and says nothing.
    m_printDialog.printWithDialog(m_view.picture());
}
