// The music button pair: switches the music for the moment, not the setting.
#include "app/FrmTip.h"
#include "app/Sections.h"
#include "platform/FileServices.h"
#include "platform/SettingsStore.h"

void FrmTip::Picture2A_Click() {
    setImageVisible(QStringLiteral("Picture2A"), false);
    const QString file =
        m_store.readText(Opt, QStringLiteral("Musikdatei"), programFolderMusicFile());
    m_services.music->play(file);
    if (!Files::fileExists(file))
        m_statusBar->setPanel1(QStringLiteral("Keine Musikdatei. Siehe Bearbeiten."));
}

void FrmTip::Picture2_Click() {
    setImageVisible(QStringLiteral("Picture2A"), true);
    m_services.music->unload();
}
