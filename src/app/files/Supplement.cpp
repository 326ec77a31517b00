/*
 * Unpacks a supplement archive into the program folder, after offering to copy the folder first.
 * mnuEntpacken_Click finds the archive, asks the question, and makes the copy on OK. unpack then
 * runs the unpacker with a progress callback that updates panel 1, processes pending events and
 * stops once Esc has cleared SearchFlag. Each final panel-1 text is also kept in m_lastResult,
 * which OpenCommands shows again after reading the file.
 */
#include "app/files/Supplement.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "platform/archive/FolderBackup.h"
#include "text/files/BackupName.h"

namespace {
const QString ProductName = QStringLiteral("Tavelin");
}

Supplement::Supplement(Session& state, IFrmTipView& view, const Services& services,
                       CommandQueue& commands)
    : m_state(state), m_view(view), m_services(services), m_commands(commands) {}

// A tag naming an existing file wins. Otherwise the name-sorted first "*entpacken*.exe" in the
// program folder is used. With no match, value(0) is empty and the path is the folder plus "/",
// which is not a file, so the click stops before unpacking.
QString Supplement::archivePath() const {
    const QString tag = m_view.menuTag(Menu::mnuEntpacken);
    if (!tag.isEmpty() && QFileInfo(tag).isFile()) return tag;
    const QString folder = m_services.paths.programFolder;
    const QStringList found =
        QDir(folder).entryList({QStringLiteral("*entpacken*.exe")}, QDir::Files, QDir::Name);
    return folder + QLatin1Char('/') + found.value(0);
}

void Supplement::mnuEntpacken_Click() {
    m_lastResult.clear();
    const QString archive = archivePath();
    const QString folder = m_services.paths.programFolder;
    // The copy's folder name is built from the current time and the locale.
    const QString name = files::backupFolderName(ProductName, m_services.clock->now(), QLocale());
    const QString backup = files::backupFolderPath(folder, name);
    const QString question = archive + QStringLiteral("\r\n\r\n") +
                             QStringLiteral("Vor dem Entpacken eine Ordner-Kopie erstellen?") +
                             QLatin1Char('\n') + backup;
    const MsgAnswer answer = m_services.dialogs->messageBox(
        ProductName, question, MsgButtons::OkCancel, MsgIcon::Question, 2);
    if (answer == MsgAnswer::Ok) {
        const BackupResult copy = backupProgramFolder(folder, backup);
        if (!copy.ok()) {
            // Unpacking without the copy the user asked for could lose the files it
            // should have kept: stop and say which file failed.
            m_view.setPanel1(QStringLiteral("FEHLER. Ordner-Kopie unvollständig: ") +
                             copy.failed.join(QStringLiteral(", ")));
            // The failure text is also kept for OpenCommands, which rewrites panel 1 after
            // reading.
            m_lastResult = m_view.panel1();
            return;
        }
    }
    // Cancel skips only the copy; the archive is unpacked all the same.
    if (!QFileInfo(archive).isFile()) return;
    unpack(archive);
}

void Supplement::unpack(const QString& archive) {
    // The previous flag is restored after the unpacking, so Esc pressed here cannot leak into
    // other searches.
    const qint16 searchBefore = m_state.SearchFlag;
    m_state.SearchFlag = -1; // Esc sets it to 0
    m_commands.beginRead();  // other commands wait until the unpacking has ended
    m_view.setBusy(true);
    // Starting at -1 makes the first callback always write panel 1. After that it is written only
    // when the whole percent changes.
    int shownPercent = -1;
    const QString fileName = QFileInfo(archive).fileName();
    const UnpackResult result = m_services.unpacker->unpack(
        archive, m_services.paths.programFolder, [&](qint64 done, qint64 total) {
            // A total of 0 shows 0 %. For example, 512 of 2048 bytes gives 25.
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
            if (percent != shownPercent) {
                shownPercent = percent;
                m_view.setPanel1(QStringLiteral("Entpacken %1 %: ").arg(percent) + fileName +
                                 QStringLiteral(" (Esc bricht ab)"));
            }
            // Processing events lets the Esc key set SearchFlag to 0. The callback then returns
            // false and the unpacker stops.
            m_services.events->processEvents();
            return m_state.SearchFlag != 0;
        });
    m_view.setBusy(false);
    m_commands.endRead();
    m_state.SearchFlag = searchBefore;

    switch (result.status) {
    case UnpackResult::Status::Done:
        // One file is reported in the singular, any other count in the plural.
        m_view.setPanel1(QStringLiteral("Entpackt: ") + fileName +
                         (result.written.size() == 1
                              ? QStringLiteral(" (1 Datei)")
                              : QStringLiteral(" (%1 Dateien)").arg(result.written.size())));
        break;
    case UnpackResult::Status::Cancelled:
        m_view.setPanel1(QStringLiteral("Entpacken abgebrochen. Nichts geändert."));
        break;
    case UnpackResult::Status::Refused:
        m_view.setPanel1(QStringLiteral("FEHLER. Entpacken abgelehnt, Eintrag außerhalb des "
                                        "Programm-Ordners: ") +
                         result.refusedEntry);
        break;
    case UnpackResult::Status::Failed:
        m_view.setPanel1(QStringLiteral("FEHLER beim Entpacken. Nichts geändert: ") +
                         result.message);
        break;
    }
    // Every status, Done included, leaves its panel text here for OpenCommands to show again.
    m_lastResult = m_view.panel1();
}
