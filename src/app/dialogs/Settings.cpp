// The settings listing with its question, and the window position for restarts.
#include "app/dialogs/Settings.h"
#include "app/verses/Reading.h"
#include "text/dialogs/SettingsListing.h"

namespace {
const QString ProductName = QStringLiteral("Tavelin");
}

const QString Settings::NurGrößeGespeichert = QStringLiteral(
    "Die Position kann auf diesem Desktop nicht gespeichert werden; die Größe ist gespeichert.");

Settings::Settings(Session& state, Options& options, IFrmTipView& view, IDialogs& dialogs,
                   IWindowFrame& frame, IScreen& screen, Reading& reading)
    : m_state(state), m_options(options), m_view(view), m_dialogs(dialogs), m_frame(frame),
      m_screen(screen), m_reading(reading) {}

void Settings::mnuStandardeinstellungen_Click() {
    const SettingPairs pairs = m_options.list(Section::Optionen);
    const QString message = settingsMessage(pairs);
    if (!settingsMessageAsks(pairs)) {
        m_dialogs.messageBox(ProductName, message, MsgButtons::Ok, MsgIcon::None, 1);
        return;
    }
    // Cancel is the default button: Enter keeps the settings.
    if (m_dialogs.messageBox(ProductName, message, MsgButtons::OkCancel, MsgIcon::Question, 2) !=
        MsgAnswer::Ok)
        return;
    m_options.deleteSection(Section::Optionen);
    m_view.setMenuChecked(Menu::mnuFensterposition, false);
    // A recent list to clear asks its own question (the list's delete command).
    if (m_state.Recentzahl > 0) m_view.click(Menu::mnuRecentListelöschen);
    m_reading.einlesen();
}

void Settings::mnuFensterposition_Click() {
    if (m_view.menuChecked(Menu::mnuFensterposition)) {
        const QString zero = QStringLiteral("0");
        m_options.write(Setting::FensterPosLinks, zero);
        m_options.write(Setting::FensterPosOben, zero);
        m_options.write(Setting::FensterPosWeite, zero);
        m_options.write(Setting::FensterPosHöhe, zero);
        m_view.setMenuChecked(Menu::mnuFensterposition, false);
        return;
    }
    // The outer bounds in twips, as the start-up restores them.
    const Rect outer = m_frame.outerBounds();
    if (!m_screen.hasWindowPositions()) {
        // The desktop places the window itself and tells nobody where: a position saved
        // on another desktop stays as it is, and only the size is new.
        m_options.write(Setting::FensterPosWeite, QString::number(outer.width));
        m_options.write(Setting::FensterPosHöhe, QString::number(outer.height));
        m_view.setMenuChecked(Menu::mnuFensterposition, true);
        m_view.setPanel1(NurGrößeGespeichert);
        return;
    }
    m_options.write(Setting::FensterPosLinks, QString::number(outer.left));
    m_options.write(Setting::FensterPosOben, QString::number(outer.top));
    m_options.write(Setting::FensterPosWeite, QString::number(outer.width));
    m_options.write(Setting::FensterPosHöhe, QString::number(outer.height));
    m_view.setMenuChecked(Menu::mnuFensterposition, true);
}
