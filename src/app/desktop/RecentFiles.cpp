// The recent-files menu rebuilt from the store.
#include "app/FrmTip.h"
#include "app/Options.h"
#include "text/VerseText.h"

void FrmTip::RecentDateien() {
    int k = 1;
    for (; k <= 9; ++k) {
        const QString value = m_options.read(Setting::Recent(k));
        const QString name = fileNameOf(value);
        if (name == QLatin1String("1")) break;
        const Menu entry = mnuRecent(k);
        setMenuVisible(entry, true);
        setMenuCaption(entry, name);
    }
    m_state.Recentzahl = static_cast<qint16>(k - 1);
    setMenuEnabled(Menu::mnuRecentListelöschen, m_state.Recentzahl != 0);
}
