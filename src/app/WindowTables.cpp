/*
 * Expands the two X-macro lists of WindowTables.h into constant row arrays and answers lookups on
 * them. A lookup by enumerator indexes an array directly, because the enums come from the same
 * lists in the same order. A lookup by name goes through a hash that is built on the first call to
 * controlNamed or menuNamed and then kept for the run. The group helpers turn the number a setting
 * holds into its menu entry.
 */
#include "app/WindowTables.h"

#include <QHash>

namespace {

// u## #name stringizes the enumerator and pastes the u prefix, giving a UTF-16 literal such as
// u"cmdOK". u"" tip joins the plain tool-tip literal into one UTF-16 literal. Both views point
// into static literals and stay valid for the whole run.
#define TAVELIN_CONTROL_ROW(name, container, bounds, picture, tip, cursor)                         \
    ControlRow{Control::name, u## #name, Container::container, bounds,                             \
               picture,       u"" tip,   Pointer::cursor},
const ControlRow controls[] = {TAVELIN_CONTROLS(TAVELIN_CONTROL_ROW)};
#undef TAVELIN_CONTROL_ROW

// The same expansion for menu rows; the shortcut argument, either {} or keys joined with |,
// becomes a QKeyCombination.
#define TAVELIN_MENU_ROW(name, parent, caption, shortcut, kind, shown, description)                \
    MenuRow{Menu::name,     u## #name, Menu::parent,   u"" caption, QKeyCombination(shortcut),     \
            MenuKind::kind, shown,     u"" description},
const MenuRow menus[] = {TAVELIN_MENUS(TAVELIN_MENU_ROW)};
#undef TAVELIN_MENU_ROW

// Maps each row's name to its position. The names are distinct enumerator spellings, so no insert
// overwrites another.
template <typename Row> QHash<QString, int> indexByName(std::span<const Row> rows) {
    QHash<QString, int> index;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        index.insert(rows[i].name.toString(), i);
    return index;
}

} // namespace

std::span<const ControlRow> controlTable() {
    return controls;
}

std::span<const MenuRow> menuTable() {
    return menus;
}

// Works because the enumerator's value is its row's index, both coming from one list; the argument
// must be a declared enumerator.
const ControlRow& rowOf(Control control) {
    return controls[static_cast<int>(control)];
}

const MenuRow& rowOf(Menu menu) {
    return menus[static_cast<int>(menu)];
}

QString nameOf(Control control) {
    return rowOf(control).name.toString();
}

QString nameOf(Menu menu) {
    return rowOf(menu).name.toString();
}

std::optional<Control> controlNamed(QStringView name) {
    // Built once, on the first call. The match is exact and case-sensitive, so "cmdok" gives
    // nothing.
    static const QHash<QString, int> index = indexByName(controlTable());
    const auto it = index.constFind(name.toString());
    if (it == index.constEnd()) return std::nullopt;
    return static_cast<Control>(*it);
}

std::optional<Menu> menuNamed(QStringView name) {
    static const QHash<QString, int> index = indexByName(menuTable());
    const auto it = index.constFind(name.toString());
    if (it == index.constEnd()) return std::nullopt;
    return static_cast<Menu>(*it);
}

// The check box has no design picture (-1), so it is named on its own; every row with a picture of
// 0 or more counts.
bool isClickable(Control control) {
    return control == Control::chkLoadTipsAtStartup || rowOf(control).designPicture >= 0;
}

// k runs from 1 to 9; mnuRecent(1) reads entries[0], which is mnuRecent1.
Menu mnuRecent(int k) {
    static const Menu entries[] = {Menu::mnuRecent1, Menu::mnuRecent2, Menu::mnuRecent3,
                                   Menu::mnuRecent4, Menu::mnuRecent5, Menu::mnuRecent6,
                                   Menu::mnuRecent7, Menu::mnuRecent8, Menu::mnuRecent9};
    return entries[k - 1];
}

// Any other number, for example 45, falls to mnuHTMLSekunden180.
Menu mnuHTMLSekunden(int seconds) {
    switch (seconds) {
    case 5:
        return Menu::mnuHTMLSekunden5;
    case 10:
        return Menu::mnuHTMLSekunden10;
    case 15:
        return Menu::mnuHTMLSekunden15;
    case 20:
        return Menu::mnuHTMLSekunden20;
    case 30:
        return Menu::mnuHTMLSekunden30;
    case 60:
        return Menu::mnuHTMLSekunden60;
    default:
        return Menu::mnuHTMLSekunden180;
    }
}

// direction runs from 1 to 3.
Menu mnuRekorder(int direction) {
    static const Menu entries[] = {Menu::mnuRekorder1, Menu::mnuRekorder2, Menu::mnuRekorder3};
    return entries[direction - 1];
}

// Numbers other than 5, 6 and 12 give mnuBildübergang23, the random effect.
Menu mnuBildübergang(int transition) {
    switch (transition) {
    case 5:
        return Menu::mnuBildübergang5;
    case 6:
        return Menu::mnuBildübergang6;
    case 12:
        return Menu::mnuBildübergang12;
    default:
        return Menu::mnuBildübergang23;
    }
}
