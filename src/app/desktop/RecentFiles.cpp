// The recent-files menu rebuilt from the store.
#include "app/FrmTip.h"
#include "app/Sections.h"
#include "platform/SettingsStore.h"
#include "text/VerseText.h"

void FrmTip::RecentDateien() {
    int k = 1;
    for (; k <= 9; ++k) {
        const QString value = m_store.readText(
            MerkListe, QStringLiteral("Recent") + QString::number(k), QStringLiteral("1"));
        const QString name = fileNameOf(value);
        if (name == QLatin1String("1")) break;
        const QString entry = QStringLiteral("mnuRecent") + QString::number(k);
        setMenuVisible(entry, true);
        setMenuCaption(entry, name);
    }
    m_state.Recentzahl = static_cast<qint16>(k - 1);
    setMenuEnabled(QStringLiteral("mnuRecentListelöschen"), m_state.Recentzahl != 0);
}
