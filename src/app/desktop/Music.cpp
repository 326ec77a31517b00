// The music button pair: switches the music for the moment, not the setting.
#include "app/desktop/Music.h"
#include "app/Options.h"
#include "platform/FileServices.h"

Music::Music(Options& options, IFrmTipView& view, const Services& services)
    : m_options(options), m_view(view), m_services(services) {}

QString Music::programFolderMusicFile() const {
    return Files::join(m_services.paths.programFolder,
                       Files::firstMatch(m_services.paths.programFolder, QStringLiteral("*.wav")));
}

void Music::Picture2A_Click() {
    m_view.setImageVisible(Control::Picture2A, false);
    const QString file = m_options.read(Setting::Musikdatei, programFolderMusicFile());
    m_services.music->play(file);
    if (!Files::fileExists(file))
        m_view.setPanel1(QStringLiteral("Keine Musikdatei. Siehe Bearbeiten."));
}

void Music::Picture2_Click() {
    m_view.setImageVisible(Control::Picture2A, true);
    m_services.music->unload();
}
