// The recent-files menu rebuilt from the store.
#include "app/desktop/RecentFiles.h"
#include "app/Options.h"
#include "text/VerseText.h"

RecentFiles::RecentFiles(Session& state, Options& options, IFrmTipView& view)
    : m_state(state), m_options(options), m_view(view) {}

void RecentFiles::RecentDateien() {
    int k = 1;
    for (; k <= 9; ++k) {
        const QString value = m_options.read(Setting::Recent(k));
        const QString name = fileNameOf(value);
        if (name == QLatin1String("1")) break;
        const Menu entry = mnuRecent(k);
        m_view.setMenuVisible(entry, true);
        m_view.setMenuCaption(entry, name);
    }
    m_state.Recentzahl = static_cast<qint16>(k - 1);
    m_view.setMenuEnabled(Menu::mnuRecentListelöschen, m_state.Recentzahl != 0);
}
