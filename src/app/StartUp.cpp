// Load, activation and unload of the main window, and the QuickTipp switch.
#include <QLocale>

#include "app/MenuState.h"
#include "app/Options.h"
#include "app/StartUp.h"
#include "app/desktop/Music.h"
#include "app/desktop/RecentFiles.h"
#include "app/desktop/Shortcuts.h"
#include "app/navigation/Navigation.h"
#include "app/verses/Reading.h"
#include "platform/FileServices.h"
#include "text/Caption.h"

StartUp::StartUp(Session& state, Options& options, IFrmTipView& view, IClock& clock,
                 IWindowFrame& frame, IMusicService& player, IScreen& screen, Reading& reading,
                 Navigation& navigation, MenuState& menus, Music& music, Shortcuts& shortcuts,
                 RecentFiles& recent)
    : m_state(state), m_options(options), m_view(view), m_clock(clock), m_frame(frame),
      m_player(player), m_screen(screen), m_reading(reading), m_navigation(navigation),
      m_menus(menus), m_music(music), m_shortcuts(shortcuts), m_recent(recent) {}

void StartUp::load() {
    // The bar colour is set and the dark design checked before any bounds are restored.
    m_view.setBarColor(QColor(233, 233, 0));
    m_menus.darkDesignAtLoad();

    IWindowFrame& frame = m_frame;
    Rect outer = frame.outerBounds();
    const std::optional<double> left = m_options.read(Setting::FensterPosLinks);
    // There are three cases. Without window positions, only a saved size is applied. With no saved
    // left edge, or a left edge of 0, the frame keeps its own bounds. Otherwise the full saved
    // rectangle is restored and the menu is marked.
    if (!m_screen.hasWindowPositions()) {
        // The desktop places the window itself (Wayland): a saved size still counts, and
        // the check mark stays off, so that the next click saves rather than forgets.
        m_view.setMenuChecked(Menu::mnuFensterposition, false);
        const auto given = [](std::optional<double> v) {
            // Only a positive saved width or height is used. A value of 0 or below counts as
            // unsaved, so restoreWindowBounds keeps the current size.
            return v && *v > 0 ? v : std::optional<double>();
        };
        // The position fields stay empty, so only the width and height can change.
        SavedPosition size{std::nullopt, std::nullopt,
                           given(m_options.read(Setting::FensterPosWeite)),
                           given(m_options.read(Setting::FensterPosHöhe))};
        const QSize screen = m_screen.sizeTwips();
        const Rect sized = restoreWindowBounds(outer, size, screen.width(), screen.height());
        outer.width = sized.width;
        outer.height = sized.height;
    } else if (!left || *left == 0) {
        // A left edge of 0 counts as no saved position.
        m_view.setMenuChecked(Menu::mnuFensterposition, false);
    } else {
        SavedPosition saved{left, m_options.read(Setting::FensterPosOben),
                            m_options.read(Setting::FensterPosWeite),
                            m_options.read(Setting::FensterPosHöhe)};
        const QSize screen = m_screen.sizeTwips();
        // The screen size is passed on so that restoreWindowBounds can fit the rectangle to it.
        outer = restoreWindowBounds(outer, saved, screen.width(), screen.height());
        m_view.setMenuChecked(Menu::mnuFensterposition, true);
    }
    frame.setOuterBounds(outer);

    m_view.setCaption(captionWithDate(m_view.caption(), m_clock.now().date(), QLocale()));

    const int innerWidth = frame.innerSize().width();
    // The browser is placed at x 50, and 225 is taken from each side of the inner width. An inner
    // width of 1200 gives a width of 750. The browser keeps its current height, and Picture1 takes
    // the same rectangle.
    const Rect browser{50, 0, innerWidth - 2 * 225, m_view.bounds(Control::WebBrowser1).height};
    m_view.setBounds(Control::WebBrowser1, browser);
    m_view.setBounds(Control::Picture1, browser);

    m_shortcuts.Symbolchecken();
    m_recent.RecentDateien();
}

void StartUp::activate() {
    // With a start file switched on, that file is read and its path appears in the menu caption.
    // Otherwise the last file saved by unload is read.
    if (m_options.read(Setting::StartdateiEinAus) != 0) {
        m_view.setMenuChecked(Menu::mnuStartdateiEinAus, true);
        m_state.Buch = m_options.read(Setting::Startdatei);
        m_view.setMenuCaption(Menu::mnuStartdateiwählen,
                              QStringLiteral("Startdatei... ") + m_state.Buch);
    } else {
        m_view.setMenuChecked(Menu::mnuStartdateiEinAus, false);
        m_state.Buch = m_options.read(Setting::LetzteDatei);
    }
    // A QuickTipp value above 0 gives StartTipp 0, the QuickTipp mode, and any other value gives
    // 1. This must be set before einlesen, which reads in that mode.
    m_state.StartTipp = m_options.read(Setting::QuickTipp) > 0 ? 0 : 1;
    m_reading.einlesen();
    if (m_options.read(Setting::MusikEinAus) > 0) {
        // Picture2A is hidden while music plays and shown while it is off.
        m_view.setImageVisible(Control::Picture2A, false);
        m_music.play(m_options.read(Setting::Musikdatei, m_music.programFolderMusicFile()));
    } else {
        m_view.setImageVisible(Control::Picture2A, true);
        m_player.unload();
    }
    m_menus.Menüchecken();
}

void StartUp::unload() {
    // Only the first call stops the player and saves Buch as LetzteDatei. Later calls return at
    // once.
    if (m_unloaded) return;
    m_unloaded = true;
    m_player.unload();
    m_options.write(Setting::LetzteDatei, m_state.Buch);
}

void StartUp::mnuQuickTipp_Click() {
    // The current check mark decides the direction. Checked switches to the full list and reads it
    // again. Unchecked switches to QuickTipp and advances one verse. Menüchecken then sets the
    // marks from the new option.
    if (m_view.menuChecked(Menu::mnuQuickTipp)) {
        m_options.write(Setting::QuickTipp, QStringLiteral("0"));
        m_state.StartTipp = 1;
        m_reading.einlesen();
    } else {
        m_options.write(Setting::QuickTipp, QStringLiteral("1"));
        m_state.StartTipp = 0;
        m_navigation.cmdNextTip_Click();
    }
    m_menus.Menüchecken();
}
