// The menu tree of the main window, built from the menu table, and the table of what
// each click does.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/FrmTip.h"
#include "app/ImageControl.h"

void FrmTip::buildMenus() {
    m_actions.assign(menuTable().size(), nullptr);
    std::map<Menu, QMenu*> menus;
    for (const MenuRow& row : menuTable()) {
        const QString name = row.name.toString();
        const QString caption = row.caption.toString();
        QAction* a = nullptr;
        switch (row.kind) {
        case MenuKind::Top:
        case MenuKind::Sub: {
            QMenu* menu = row.kind == MenuKind::Top ? menuBar()->addMenu(caption)
                                                    : menus.at(row.parent)->addMenu(caption);
            menu->setObjectName(name);
            menus.emplace(row.menu, menu);
            a = menu->menuAction();
            break;
        }
        case MenuKind::Line:
            a = menus.at(row.parent)->addSeparator();
            break;
        case MenuKind::Entry: {
            a = menus.at(row.parent)->addAction(caption);
            if (row.shortcut.toCombined() != 0) a->setShortcut(QKeySequence(row.shortcut));
            // Shortcuts work whether or not the entry's menu is ever shown (the hidden
            // "Fenster umschalten" submenu relies on that).
            addAction(a);
            const Menu entry = row.menu;
            connect(a, &QAction::triggered, this, [this, entry, a] {
                // The entry's mark is the program's to set, not the click's.
                const bool marked = a->property("tavelinChecked").toBool();
                a->setCheckable(marked);
                a->setChecked(marked);
                click(entry);
            });
            break;
        }
        }
        a->setObjectName(name);
        if (!row.shownAtStart) a->setVisible(false);
        m_actions[static_cast<size_t>(row.menu)] = a;
    }
}

void FrmTip::wireHandlers() {
    const auto on = [this](Menu entry, std::function<void()> handler) {
        m_menuClicks.emplace(entry, std::move(handler));
    };
    const auto onControl = [this](Control control, std::function<void()> handler) {
        m_controlClicks.emplace(control, std::move(handler));
    };
    on(Menu::mnuBeenden, [this] { close(); });
    onControl(Control::cmdOK, [this] { close(); });
    on(Menu::mnuWindowsReg, [] {});
    on(Menu::mnuQuickTipp, [this] { mnuQuickTipp_Click(); });
    onControl(Control::cmdNextTip, [this] { cmdNextTip_Click(); });
    onControl(Control::CommandVor, [this] { CommandVor_Click(); });
    onControl(Control::CommandZurück, [this] { CommandZurück_Click(); });
    onControl(Control::chkLoadTipsAtStartup, [this] { chkLoadTipsAtStartup_Click(); });
    on(Menu::mnuÖffnenNurText, [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.TXT"), 1); });
    on(Menu::mnuÖffnenRTFText, [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.RTF"), 2); });
    on(Menu::mnuÖffnenHTMLText, [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.HTM"), 3); });
    on(Menu::mnuFensterUmschaltenNurText, [this] { switchWindow(1); });
    on(Menu::mnuFensterUmschaltenRTFText, [this] { switchWindow(2); });
    on(Menu::mnuFensterUmschaltenHTMLText, [this] { switchWindow(3); });
    on(Menu::mnuAktualisieren, [this] { mnuAktualisieren_Click(); });
    for (int n : {5, 10, 15, 20, 30, 60, 180}) {
        const Menu entry = mnuHTMLSekunden(n);
        on(entry, [this, entry, n] { toggleOption(entry, Setting::Sekunden, QString::number(n)); });
    }
    for (int d : {1, 2, 3}) {
        const Menu entry = mnuRekorder(d);
        on(entry,
           [this, entry, d] { toggleOption(entry, Setting::NächsterVers, QString::number(d)); });
    }
    on(Menu::mnuGelb, [this] { mnuGelb_Click(); });
    on(Menu::mnuGrau, [this] { mnuGrau_Click(); });
    on(Menu::mnuTextkleiner, [this] { zoom(-1); });
    on(Menu::mnuTextgrößer, [this] { zoom(+1); });
    on(Menu::mnuTextStandard, [this] { mnuTextStandard_Click(); });
    on(Menu::mnuBeispieltext, [this] { mnuBeispieltext_Click(); });
    onControl(Control::Picture2A, [this] { Picture2A_Click(); });
    onControl(Control::Picture2, [this] { Picture2_Click(); });

    for (const auto& [control, image] : m_images) {
        const QString name = nameOf(control);
        connect(image, &ImageControl::clicked, this, [this, name] { click(name); });
        connect(image, &ImageControl::hovered, this, [this, name] { hover(name); });
    }
    connect(m_check, &QCheckBox::clicked, this,
            [this] { runOrDefer([this] { chkLoadTipsAtStartup_Click(); }); });
}

void FrmTip::click(Menu entry) {
    const QAction* a = action(entry);
    if (a->isSeparator() || a->menu()) return;
    if (!a->isEnabled()) return; // a disabled entry cannot be clicked
    const auto it = m_menuClicks.find(entry);
    if (it != m_menuClicks.end()) runOrDefer(it->second);
}

void FrmTip::click(Control control) {
    if (control == Control::chkLoadTipsAtStartup) {
        // A user's click toggles the box first; its handler then sees the new state.
        m_check->setChecked(!m_check->isChecked());
        runOrDefer([this] { chkLoadTipsAtStartup_Click(); });
        return;
    }
    const auto it = m_controlClicks.find(control);
    if (it != m_controlClicks.end()) runOrDefer(it->second);
}

bool FrmTip::click(const QString& name) {
    if (const std::optional<Menu> entry = menuNamed(name)) {
        click(*entry);
        return true;
    }
    const std::optional<Control> control = controlNamed(name);
    if (!control || (*control != Control::chkLoadTipsAtStartup && !image(*control))) return false;
    click(*control);
    return true;
}

bool FrmTip::hover(const QString& name) {
    const std::optional<Control> control = controlNamed(name);
    if (!control) return false;
    switch (*control) {
    case Control::frmTip:
    case Control::Text1:
    case Control::Picture2:
    case Control::Picture2A:
        Nullschalter();
        break;
    case Control::cmdOKA:
    case Control::cmdNextTipA:
    case Control::CommandVorA:
    case Control::CommandZurückA:
        restHover(*control);
        break;
    default:
        break;
    }
    return true;
}
