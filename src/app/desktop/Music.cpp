// The music button pair: switches the music for the moment, not the setting.
#include "app/FrmTip.h"
#include "app/Options.h"
#include "platform/FileServices.h"

void FrmTip::Picture2A_Click() {
    setImageVisible(Control::Picture2A, false);
    const QString file = m_options.read(Setting::Musikdatei, programFolderMusicFile());
    m_services.music->play(file);
    if (!Files::fileExists(file)) setPanel1(QStringLiteral("Keine Musikdatei. Siehe Bearbeiten."));
}

void FrmTip::Picture2_Click() {
    setImageVisible(Control::Picture2A, true);
    m_services.music->unload();
}
