// Load, activation and unload of the main window, and the QuickTipp switch.
#include <QLocale>

#include "app/FrmTip.h"
#include "app/Sections.h"
#include "platform/FileServices.h"
#include "platform/SettingsStore.h"
#include "text/Caption.h"

void FrmTip::start() {
    load();
    if (m_modelGeometry) {
        resizeInner(m_outer.width - ChromeWidth, m_outer.height - ChromeHeight);
        show();
    } else {
        show(); // the first resize event lays the window out
    }
    runOrDefer([this] { activate(); });
}

void FrmTip::load() {
    setBarColor(QColor(233, 233, 0));

    const auto strict = [this](const char* key) {
        return m_store.readStrict(Opt, QString::fromUtf8(key), 0);
    };
    const std::optional<double> left = strict("FensterPosLinks");
    // Where the desktop places windows itself (Wayland), a saved position means nothing.
    if (!left || *left == 0 || !m_services.screen->hasWindowPositions()) {
        setMenuChecked(QStringLiteral("mnuFensterposition"), false);
    } else {
        SavedPosition saved{left, strict("FensterPosOben"), strict("FensterPosWeite"),
                            strict("FensterPosHöhe")};
        const QSize screen = m_services.screen->sizeTwips();
        m_outer = restoreWindowBounds(m_outer, saved, screen.width(), screen.height());
        setMenuChecked(QStringLiteral("mnuFensterposition"), true);
    }
    applyOuterBounds();

    setWindowTitle(captionWithDate(m_designCaption, m_services.clock->now().date(), QLocale()));

    const int innerWidth = m_modelGeometry ? m_outer.width - ChromeWidth : m_inner.width();
    m_bounds.webBrowser1 = Rect{50, 0, innerWidth - 2 * 225, m_bounds.webBrowser1.height};
    m_bounds.picture1 = m_bounds.webBrowser1;
    applyBounds();

    Symbolchecken();
    RecentDateien();
}

void FrmTip::activate() {
    if (m_store.readNumber(Opt, QStringLiteral("Startdatei Ein/Aus"), 0) != 0) {
        setMenuChecked(QStringLiteral("mnuStartdateiEinAus"), true);
        m_state.Buch = m_store.readText(Opt, QStringLiteral("Startdatei"), QStringLiteral("0"));
        setMenuCaption(QStringLiteral("mnuStartdateiwählen"),
                       QStringLiteral("Startdatei... ") + m_state.Buch);
    } else {
        setMenuChecked(QStringLiteral("mnuStartdateiEinAus"), false);
        m_state.Buch = m_store.readText(Opt, QStringLiteral("letzte Datei"), QStringLiteral("0"));
    }
    m_state.StartTipp = m_store.readNumber(Opt, QStringLiteral("QuickTipp"), 1) > 0 ? 0 : 1;
    einlesen();
    if (m_store.readNumber(Opt, QStringLiteral("Musik Ein/Aus"), 0) > 0) {
        setImageVisible(QStringLiteral("Picture2A"), false);
        m_services.music->play(
            m_store.readText(Opt, QStringLiteral("Musikdatei"), programFolderMusicFile()));
    } else {
        setImageVisible(QStringLiteral("Picture2A"), true);
        m_services.music->unload();
    }
    Menüchecken();
}

void FrmTip::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    m_services.music->unload();
    m_store.write(Opt, QStringLiteral("letzte Datei"), m_state.Buch);
}

void FrmTip::mnuQuickTipp_Click() {
    if (menuChecked(QStringLiteral("mnuQuickTipp"))) {
        m_store.write(Opt, QStringLiteral("QuickTipp"), QStringLiteral("0"));
        m_state.StartTipp = 1;
        einlesen();
    } else {
        m_store.write(Opt, QStringLiteral("QuickTipp"), QStringLiteral("1"));
        m_state.StartTipp = 0;
        cmdNextTip_Click();
    }
    Menüchecken();
}

QString FrmTip::programFolderMusicFile() const {
    return Files::join(m_services.paths.programFolder,
                       Files::firstMatch(m_services.paths.programFolder, QStringLiteral("*.wav")));
}
