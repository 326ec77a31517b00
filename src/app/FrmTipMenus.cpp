// The menu tree of the main window, built from the menu table, and the way a click
// takes to the program's handlers.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

#include "app/FrmTip.h"
#include "app/ImageControl.h"

namespace {

// The position of the mnemonic's "&" in a caption, -1 for none ("&&" is a plain "&").
qsizetype mnemonicAt(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&') continue;
        if (caption.at(i + 1) != u'&') return i;
        ++i;
    }
    return -1;
}

// A menu entry as a screen reader sees it. Qt's own menu item reports no description,
// so a blind user would hear only a caption such as "5" or "<"; this one is Qt's menu
// item in every other respect and adds the entry's status tip as its description.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuEntryAccessible(QWidget* owner, QAction* action) : m_owner(owner), m_action(action) {}

    bool isValid() const override { return m_owner && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_owner.data());
    }
    // A submenu's entry has the submenu as its one child.
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && m_action->menu()
                   ? QAccessible::queryAccessibleInterface(m_action->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QRect rect() const override {
        QRect r;
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            r = bar->actionGeometry(m_action).translated(bar->mapToGlobal(QPoint(0, 0)));
        else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            r = menu->actionGeometry(m_action).translated(menu->mapToGlobal(QPoint(0, 0)));
        return r;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (!m_owner->testAttribute(Qt::WA_WState_Visible) || !m_action->isVisible())
            s.invisible = true;
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            s.focused = bar->activeAction() == m_action;
        else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            s.focused = menu->activeAction() == m_action;
        s.hotTracked = m_owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, m_owner);
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checked = m_action->isChecked();
        s.checkable = m_action->isCheckable();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const QString caption = m_action->text();
        const qsizetype amp = mnemonicAt(caption);
        switch (t) {
        case QAccessible::Name: {
            QString name = caption;
            if (amp >= 0) name.remove(amp, 1);
            return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Accelerator:
            if (!m_action->shortcut().isEmpty()) return m_action->shortcut().toString();
            if (amp >= 0)
                return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) +
                       caption.at(amp + 1);
            return {};
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (m_action->isSeparator()) return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!m_action->isEnabled()) return;
        if (name == pressAction()) {
            m_action->trigger();
        } else if (name == showMenuAction()) {
            if (m_action->menu() && m_action->menu()->isVisible())
                m_action->menu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
                bar->setActiveAction(m_action);
            else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
                menu->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QWidget> m_owner; // the menu or menu bar that shows the entry
    QPointer<QAction> m_action;
};

// Only the entries that say what they do get the interface above; every other action
// keeps Qt's own.
QAccessibleInterface* menuEntryAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QAction")) return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    if (!action || action->statusTip().isEmpty()) return nullptr;
    for (QObject* shownIn : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(shownIn) || qobject_cast<QMenuBar*>(shownIn))
            return new MenuEntryAccessible(static_cast<QWidget*>(shownIn), action);
    }
    return nullptr;
}

} // namespace

void FrmTip::buildMenus() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(menuEntryAccessible);
        return true;
    }();
    (void)factoryInstalled;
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
        // What the entry does; screen readers hear it as the entry's description.
        a->setStatusTip(row.description.toString());
        if (!row.shownAtStart) a->setVisible(false);
        m_actions[static_cast<size_t>(row.menu)] = a;
    }
}

void FrmTip::wireSignals() {
    for (const auto& entry : m_images) {
        const Control control = entry.first;
        connect(entry.second, &ImageControl::clicked, this, [this, control] { click(control); });
        connect(entry.second, &ImageControl::hovered, this, [this, control] { hover(control); });
    }
    // A user's click has toggled the box before its handler runs.
    connect(m_check, &QCheckBox::clicked, this,
            [this] { m_handlers.control(Control::chkLoadTipsAtStartup); });
}

void FrmTip::click(Menu entry) {
    const QAction* a = menuAction(entry);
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

void FrmTip::hover(Control control) {
    m_handlers.hover(control);
}
