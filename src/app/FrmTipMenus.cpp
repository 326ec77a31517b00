// The menu tree of the main window, built from the menu table, and the way a click
// takes to the program's handlers.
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

void FrmTip::wireSignals() {
    for (const auto& [control, image] : m_images) {
        const QString name = nameOf(control);
        connect(image, &ImageControl::clicked, this, [this, name] { click(name); });
        connect(image, &ImageControl::hovered, this, [this, name] { hover(name); });
    }
    // A user's click has toggled the box before its handler runs.
    connect(m_check, &QCheckBox::clicked, this,
            [this] { m_handlers.control(Control::chkLoadTipsAtStartup); });
}

void FrmTip::click(Menu entry) {
    const QAction* a = action(entry);
    if (a->isSeparator() || a->menu()) return;
    if (!a->isEnabled()) return; // a disabled entry cannot be clicked
    m_handlers.menu(entry);
}

void FrmTip::click(Control control) {
    if (control == Control::chkLoadTipsAtStartup) {
        // A user's click toggles the box first; its handler then sees the new state.
        m_check->setChecked(!m_check->isChecked());
    }
    m_handlers.control(control);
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
    m_handlers.hover(*control);
    return true;
}
