// What a screen reader finds in the window: every control that reacts to a click and
// every menu entry has a name and says what it does, the image buttons are buttons that can be
// pressed, and the status panels are read by their names.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTest>

#include "ProgramFixture.h"
#include "app/ImageControl.h"

namespace {

class AccessibilityTest : public ProgramFixture {
  protected:
    void SetUp() override {
        prepareFolders();
        writeFile(QStringLiteral("a.txt"), "Titel A\r\nVers A");
        store->write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"), file("a.txt"));
        // One file in the Merk-Liste, so that a slot entry is shown with its path.
        store->write(QStringLiteral("Merk_Liste"), QStringLiteral("Recent1"), file("a.txt"));
        startActive();
        window = &program->window();
    }

    // Every interface below `iface`, depth first.
    static void walk(QAccessibleInterface* iface,
                     const std::function<void(QAccessibleInterface*)>& visit, int depth = 0) {
        if (!iface || depth > 30) return;
        visit(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), visit, depth + 1);
    }

    static bool reactsToClick(QAccessibleInterface* iface) {
        QObject* object = iface->object();
        if (auto* image = qobject_cast<ImageControl*>(object)) // the background is no button
            return !image->testAttribute(Qt::WA_TransparentForMouseEvents);
        if (qobject_cast<QAbstractButton*>(object)) return true;
        switch (iface->role()) {
        case QAccessible::MenuItem:
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
            return true;
        default:
            return false;
        }
    }

    static std::string describe(QAccessibleInterface* iface) {
        QObject* object = iface->object();
        return (object ? object->objectName() + QStringLiteral(" (") +
                             QString::fromLatin1(object->metaObject()->className()) + u')'
                       : QStringLiteral("?"))
            .toStdString();
    }

    FrmTip* window = nullptr;
};

TEST_F(AccessibilityTest, EveryClickableControlAndMenuEntryHasAName) {
    int checked = 0;
    const auto visit = [&](QAccessibleInterface* iface) {
        if (!reactsToClick(iface)) return;
        // What the program hides is not there for anybody; a closed menu's entries are.
        if (auto* action = qobject_cast<QAction*>(iface->object());
            action && (action->isSeparator() || !action->isVisible()))
            return;
        if (auto* widget = qobject_cast<QWidget*>(iface->object()); widget && widget->isHidden())
            return;
        ++checked;
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty()) << describe(iface);
    };
    walk(QAccessible::queryAccessibleInterface(window), visit);
    // The menus are windows of their own, outside the main window's tree until shown.
    for (QMenu* menu : window->findChildren<QMenu*>())
        walk(QAccessible::queryAccessibleInterface(menu), visit);
    EXPECT_GT(checked, 60); // the image buttons, the check box and the menu entries
}

TEST_F(AccessibilityTest, EveryMenuEntrySaysWhatItDoes) {
    QSet<QAction*> checked;
    QHash<QString, QAccessibleInterface*> byName;
    QStringList silent;
    const auto visit = [&](QAccessibleInterface* iface) {
        auto* action = qobject_cast<QAction*>(iface->object());
        if (!action || iface->role() != QAccessible::MenuItem) return;
        if (action->isSeparator() || !action->isVisible() || checked.contains(action)) return;
        checked.insert(action);
        byName.insert(action->objectName(), iface);
        if (iface->text(QAccessible::Description).trimmed().isEmpty())
            silent << action->objectName();
    };
    walk(QAccessible::queryAccessibleInterface(window), visit);
    // The entries of the hidden "Fenster umschalten" submenu answer their shortcuts.
    for (QMenu* menu : window->findChildren<QMenu*>())
        walk(QAccessible::queryAccessibleInterface(menu), visit);
    EXPECT_TRUE(silent.isEmpty()) << silent.join(u", ").toStdString();
    EXPECT_GE(checked.size(), 70); // the menus of the bar, the submenus and their entries

    // The description stays what the entry does when the program changes its caption.
    struct Expected {
        const char* entry;
        const char* description;
    };
    const Expected table[] = {
        {"mnuÖffnen", "Wählt eine Versdatei und öffnet sie"},
        {"mnuRecent1", "Öffnet diese zuletzt benutzte Datei"},
        {"mnuDatei1", "Öffnet die Versdatei in ihrem Standardprogramm"},
        {"mnuHTMLSekunden5", "Blättert nach 5 Sekunden selbsttätig zum nächsten Vers"},
        {"mnuFensterUmschaltenNurText",
         "Zeigt die zuletzt gelesene Nur-Text-Datei im Text-Fenster"},
    };
    for (const Expected& e : table) {
        QAccessibleInterface* iface = byName.value(QString::fromUtf8(e.entry));
        ASSERT_TRUE(iface) << e.entry;
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), e.description) << e.entry;
    }
    EXPECT_NE(window->findChild<QAction*>(QStringLiteral("mnuRecent1"))->text(),
              QStringLiteral("Recent1"));

    // Apart from the description an entry is what it was: its name without the mnemonic,
    // its keys, and a press that does what a click does.
    QAccessibleInterface* open = byName.value(QStringLiteral("mnuÖffnen"));
    EXPECT_EQ(open->text(QAccessible::Name).toStdString(), "Öffnen...");
    EXPECT_EQ(open->text(QAccessible::Accelerator).toStdString(), "Ctrl+O");
    EXPECT_EQ(byName.value(QStringLiteral("mnuDatei"))->text(QAccessible::Name), u"Datei");
    QAccessibleInterface* five = byName.value(QStringLiteral("mnuHTMLSekunden5"));
    ASSERT_TRUE(five->actionInterface());
    EXPECT_FALSE(five->state().checked);
    five->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(five->state().checked);
}

TEST_F(AccessibilityTest, ImageButtonsAreButtonsWithWhatTheyDo) {
    struct Expected {
        const char* control;
        const char* name;
        const char* description;
    };
    const Expected table[] = {{"cmdOK", "Ende", "Ende"},
                              {"cmdNextTip", "Zufall", "Zufall / Los"},
                              {"CommandVor", "Vor", "Nächster Vers"},
                              {"CommandZurück", "Zurück", "Vorheriger Vers"},
                              {"Picture2", "Musik", "Musik eingeschaltet"},
                              {"Picture2A", "Musik", "Musik ausgeschaltet"},
                              {"cmdOKA", "Ende", "Tavelin beenden"}};
    for (const Expected& e : table) {
        auto* control = window->findChild<ImageControl*>(QString::fromUtf8(e.control));
        ASSERT_TRUE(control) << e.control;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::Button) << e.control;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(e.name)) << e.control;
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(e.description))
            << e.control;
        ASSERT_TRUE(iface->actionInterface());
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // Pressing "Zufall" draws, as a click does.
    const int before = program->session().Zähler;
    QAccessibleInterface* next = QAccessible::queryAccessibleInterface(
        window->findChild<ImageControl*>(QStringLiteral("cmdNextTip")));
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_NE(program->session().Zähler, before);
}

TEST_F(AccessibilityTest, StatusPanelsAreReadByName) {
    QStringList names;
    walk(QAccessible::queryAccessibleInterface(window->statusBar1()),
         [&](QAccessibleInterface* iface) {
             if (iface->object() == window->statusBar1()) return;
             names << iface->text(QAccessible::Name);
         });
    EXPECT_TRUE(names.contains(QStringLiteral("Datei"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Vers"))) << names.join(u',').toStdString();
}

} // namespace

int main(int argc, char** argv) {
    return runWindowTests(argc, argv);
}
