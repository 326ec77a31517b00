#pragma once
// The main window's controls and menu entries, each named once. The tables below give
// the enums Control and Menu, so a misspelt name does not compile, and the texts that
// the window shows and the driver addresses (every name is also its objectName).
#include <QKeyCombination>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

#include "text/LayoutMath.h"

// Controls: name, container, bounds in LayoutBounds (or none), picture of the design
// (the offset from the design's first picture, -1 for none), tool tip, cursor. The
// images are listed back to front: each rest image (name ending in A) lies above its
// twin. The bounds of frmTip and StatusBar1 follow the frame and the client area.
#define TAVELIN_CONTROLS(X)                                                                        \
    X(frmTip, None, nullptr, -1, "", Arrow)                                                        \
    X(Picture1, Client, &LayoutBounds::picture1, -1, "", Arrow)                                    \
    X(Text1, Picture1, &LayoutBounds::text1, -1, "", Arrow)                                        \
    X(CommonDialog1, None, nullptr, -1, "", Arrow)                                                 \
    X(Label1, Picture1, &LayoutBounds::label1, -1, "", Arrow)                                      \
    X(Picture3, Client, &LayoutBounds::picture3, -1, "", Arrow)                                    \
    X(Timer1, None, nullptr, -1, "", Arrow)                                                        \
    X(chkLoadTipsAtStartup, Picture3, &LayoutBounds::chkLoadTipsAtStartup, -1,                     \
      "Browser-Fenster für Dateien im Format *.htm ", Icon)                                        \
    X(Image1, Client, &LayoutBounds::image1, 0, "", Arrow)                                         \
    X(Picture2, Picture3, &LayoutBounds::picture2, 2, "Musik eingeschaltet", Hand)                 \
    X(Picture2A, Picture3, &LayoutBounds::picture2A, 1, "Musik ausgeschaltet", Hand)               \
    X(CommandZurück, Picture3, &LayoutBounds::commandZurück, 4, "", Hand)                          \
    X(CommandVor, Picture3, &LayoutBounds::commandVor, 6, "", Hand)                                \
    X(cmdNextTip, Picture3, &LayoutBounds::cmdNextTip, 8, "Zufall / Los", Icon)                    \
    X(cmdOK, Picture3, &LayoutBounds::cmdOK, 10, "Ende", Hand)                                     \
    X(CommandZurückA, Picture3, &LayoutBounds::commandZurückA, 3, "", Arrow)                       \
    X(CommandVorA, Picture3, &LayoutBounds::commandVorA, 5, "", Arrow)                             \
    X(cmdNextTipA, Picture3, &LayoutBounds::cmdNextTipA, 7, "", Arrow)                             \
    X(cmdOKA, Picture3, &LayoutBounds::cmdOKA, 9, "", Arrow)                                       \
    X(StatusBar1, Client, nullptr, -1, "", Arrow)                                                  \
    X(WebBrowser1, Client, &LayoutBounds::webBrowser1, -1, "", Arrow)

// Menu entries in the order of the menu tree: name, parent, caption, shortcut ({} for
// none), kind
// (Top a menu of the bar, Sub a submenu, Entry, Line a separator), shown at start.
#define TAVELIN_MENUS(X)                                                                           \
    X(mnuDatei, mnuDatei, "&Datei", {}, Top, true)                                                 \
    X(mnuÖffnen, mnuDatei, "&Öffnen...", Qt::CTRL | Qt::Key_O, Entry, true)                        \
    X(mnuStandard, mnuDatei, "Öffnen Standard", {}, Sub, true)                                     \
    X(mnuÖffnenNurText, mnuStandard, "Nur-Text", Qt::CTRL | Qt::Key_F1, Entry, true)               \
    X(mnuÖffnenRTFText, mnuStandard, "RTF-Text", Qt::CTRL | Qt::Key_F2, Entry, true)               \
    X(mnuÖffnenHTMLText, mnuStandard, "HTML-Text", Qt::CTRL | Qt::Key_F3, Entry, true)             \
    X(LinieÖffnen, mnuStandard, "-", {}, Line, true)                                               \
    X(mnuBeispieltext, mnuStandard, "Nur-Text (Beispieltext erstellen)", {}, Entry, true)          \
    X(mnuEntpacken, mnuStandard, "Entpacken (zusätzl. Textdateien + Bilder)", {}, Entry, true)     \
    X(mnuFensterUmschalten, mnuDatei, "&Fenster umschalten", {}, Sub, false)                       \
    X(mnuFensterUmschaltenNurText, mnuFensterUmschalten, "Text-Fenster", Qt::CTRL | Qt::Key_F4,    \
      Entry, true)                                                                                 \
    X(mnuFensterUmschaltenRTFText, mnuFensterUmschalten, "RTF-Fenster", Qt::CTRL | Qt::Key_F5,     \
      Entry, true)                                                                                 \
    X(mnuFensterUmschaltenHTMLText, mnuFensterUmschalten, "HTML-Fenster", Qt::CTRL | Qt::Key_F6,   \
      Entry, true)                                                                                 \
    X(mnuQuickTipp, mnuDatei, "QuickTipp", {}, Entry, true)                                        \
    X(mnuStartdatei, mnuDatei, "Startdatei", {}, Sub, true)                                        \
    X(mnuStartdateiEinAus, mnuStartdatei, "Startdatei ein/aus", {}, Entry, true)                   \
    X(mnuStartdateiwählen, mnuStartdatei, "Startdatei...", {}, Entry, true)                        \
    X(mnuKopienach, mnuDatei, "Be&arbeiten im Standardprogramm", {}, Entry, true)                  \
    X(mnuDrucken, mnuDatei, "&Drucken... (Text-Fenster als Bild)", Qt::CTRL | Qt::Key_P, Entry,    \
      true)                                                                                        \
    X(mnuBeenden, mnuDatei, "&Beenden", {}, Entry, true)                                           \
    X(LinieRecent, mnuDatei, "-", {}, Line, true)                                                  \
    X(mnuRecent9, mnuDatei, "Recent9", {}, Entry, false)                                           \
    X(mnuRecent8, mnuDatei, "Recent8", {}, Entry, false)                                           \
    X(mnuRecent7, mnuDatei, "Recent7", {}, Entry, false)                                           \
    X(mnuRecent6, mnuDatei, "Recent6", {}, Entry, false)                                           \
    X(mnuRecent5, mnuDatei, "Recent5", {}, Entry, false)                                           \
    X(mnuRecent4, mnuDatei, "Recent4", {}, Entry, false)                                           \
    X(mnuRecent3, mnuDatei, "Recent3", {}, Entry, false)                                           \
    X(mnuRecent2, mnuDatei, "Recent2", {}, Entry, false)                                           \
    X(mnuRecent1, mnuDatei, "Recent1", {}, Entry, false)                                           \
    X(mnuRecentListelöschen, mnuDatei, "Merk-Liste...", {}, Entry, true)                           \
    X(mnuBearbeiten, mnuBearbeiten, "&Bearbeiten", {}, Top, true)                                  \
    X(mnuKopieren, mnuBearbeiten, "&Kopieren", Qt::CTRL | Qt::Key_C, Entry, true)                  \
    X(Linie1, mnuBearbeiten, "-", {}, Line, true)                                                  \
    X(mnuAktualisieren, mnuBearbeiten, "Akt&ualisieren (neu einlesen)", Qt::CTRL | Qt::Key_A,      \
      Entry, true)                                                                                 \
    X(LinieAktu, mnuBearbeiten, "-", {}, Line, true)                                               \
    X(mnuHTMHintergrund, mnuBearbeiten, "HTML-Briefpapier auswählen...", Qt::Key_F8, Entry, true)  \
    X(mnuHTMHintergrundStandard, mnuBearbeiten, "HTML-Briefpapier Original (Standard)",            \
      Qt::Key_F9, Entry, true)                                                                     \
    X(mnuBriefpapierwechselautom, mnuBearbeiten, "HTML-Briefpapierwechsel autom.", {}, Entry,      \
      true)                                                                                        \
    X(mnuHTMLBildübergänge, mnuBearbeiten, "HTML-Bildübergänge", {}, Sub, true)                    \
    X(mnuBildübergang23, mnuHTMLBildübergänge, "Zufalls-Effekt", {}, Entry, true)                  \
    X(mnuBildübergang12, mnuHTMLBildübergänge, "auflösen", {}, Entry, true)                        \
    X(mnuBildübergang6, mnuHTMLBildübergänge, "von links nach rechts", {}, Entry, true)            \
    X(mnuBildübergang5, mnuHTMLBildübergänge, "von oben nach unten", {}, Entry, true)              \
    X(LinieMusik, mnuBearbeiten, "-", {}, Line, true)                                              \
    X(mnuMusik, mnuBearbeiten, "Musik", {}, Sub, true)                                             \
    X(mnuMusikEinAus, mnuMusik, "Musik ein/aus", {}, Entry, true)                                  \
    X(mnuMusikDatei, mnuMusik, "Musikdatei...", {}, Entry, true)                                   \
    X(LinieSekunden, mnuBearbeiten, "-", {}, Line, true)                                           \
    X(mnuHTMLSekunden, mnuBearbeiten, "&Nächster Vers nach Sekunden", {}, Sub, true)               \
    X(mnuHTMLSekunden5, mnuHTMLSekunden, "5", {}, Entry, true)                                     \
    X(mnuHTMLSekunden10, mnuHTMLSekunden, "10", {}, Entry, true)                                   \
    X(mnuHTMLSekunden15, mnuHTMLSekunden, "15", {}, Entry, true)                                   \
    X(mnuHTMLSekunden20, mnuHTMLSekunden, "20", {}, Entry, true)                                   \
    X(mnuHTMLSekunden30, mnuHTMLSekunden, "30", {}, Entry, true)                                   \
    X(mnuHTMLSekunden60, mnuHTMLSekunden, "60", {}, Entry, true)                                   \
    X(mnuHTMLSekunden180, mnuHTMLSekunden, "180", {}, Entry, true)                                 \
    X(mnuRekorder, mnuBearbeiten, "< > &Nächster Vers", {}, Sub, true)                             \
    X(mnuRekorder1, mnuRekorder, "<", {}, Entry, true)                                             \
    X(mnuRekorder2, mnuRekorder, ">", {}, Entry, true)                                             \
    X(mnuRekorder3, mnuRekorder, "Nächster Vers", {}, Entry, true)                                 \
    X(LinieHntergrund, mnuBearbeiten, "-", {}, Line, true)                                         \
    X(mnuSymbolDesktop, mnuBearbeiten, "Symbol in Desktop (Bildschirm)", {}, Entry, true)          \
    X(mnuSymbolAutostart, mnuBearbeiten, "Symbol in Autostart", {}, Entry, true)                   \
    X(LinieFenster, mnuBearbeiten, "-", {}, Line, true)                                            \
    X(mnuFensterposition, mnuBearbeiten, "&Fensterposition für Neustarts speichern", {}, Entry,    \
      true)                                                                                        \
    X(mnuWindowsReg, mnuBearbeiten, "Windows-Registrierung", {}, Entry, false)                     \
    X(LinieDesign, mnuBearbeiten, "-", {}, Line, true)                                             \
    X(mnuDesign, mnuBearbeiten, "Fenster-Design", {}, Sub, true)                                   \
    X(mnuGelb, mnuDesign, "Gelb", {}, Entry, true)                                                 \
    X(mnuGrau, mnuDesign, "Grau", {}, Entry, true)                                                 \
    X(Standard, mnuBearbeiten, "-", {}, Line, true)                                                \
    X(mnuStandardeinstellungen, mnuBearbeiten, "Einstellungen...", Qt::CTRL | Qt::Key_E, Entry,    \
      true)                                                                                        \
    X(LinieNurText, mnuBearbeiten, "-", {}, Line, true)                                            \
    X(mnuTextkleiner, mnuBearbeiten, "Text kleiner   (Zoom)", Qt::Key_F11, Entry, true)            \
    X(mnuTextgrößer, mnuBearbeiten, "Text größer   (Zoom)", Qt::Key_F12, Entry, true)              \
    X(mnuTextStandard, mnuBearbeiten, "Text Standard", {}, Entry, true)                            \
    X(Linie2, mnuBearbeiten, "-", {}, Line, true)                                                  \
    X(mnuZwischenablage, mnuBearbeiten, "Zwischenablage...", {}, Entry, true)                      \
    X(mnuBildbearbeiten, mnuBearbeiten, "Bildbearbeiten", {}, Entry, true)                         \
    X(mnuDatei1, mnuBearbeiten, "Standardprogramm", Qt::Key_F2, Entry, true)                       \
    X(mnuDatei2, mnuBearbeiten, "Word", Qt::Key_F3, Entry, true)                                   \
    X(mnuDatei3, mnuBearbeiten, "Wordpad", Qt::Key_F4, Entry, true)                                \
    X(mnuDatei4, mnuBearbeiten, "Notepad Editor", Qt::Key_F5, Entry, true)                         \
    X(mnuDatei5, mnuBearbeiten, "Excel", Qt::Key_F6, Entry, true)                                  \
    X(mnuEMail, mnuBearbeiten, "E-Mail", Qt::Key_F7, Entry, true)                                  \
    X(mnuHilfe, mnuHilfe, "&?", {}, Top, true)                                                     \
    X(mnuHilfe2, mnuHilfe, "Hilfe", Qt::Key_F1, Entry, true)                                       \
    X(mnuInfo, mnuHilfe, "Inf&o", {}, Entry, true)                                                 \
    X(mnuDateiOrdner, mnuHilfe, "Datei-Ordner", {}, Entry, true)                                   \
    X(mnuProgrammOrdner, mnuHilfe, "Programm-Ordner", {}, Entry, true)                             \
    X(mnuHomepage, mnuHilfe, "www.tavelin.de", {}, Entry, true)                                    \
    X(LinieKatechismus, mnuHilfe, "-", {}, Line, true)                                             \
    X(mnuKatechismus, mnuHilfe, "Der kleine Katechismus", {}, Entry, true)

#define TAVELIN_ENUMERATOR(name, ...) name,
enum class Control { TAVELIN_CONTROLS(TAVELIN_ENUMERATOR) };
enum class Menu { TAVELIN_MENUS(TAVELIN_ENUMERATOR) };
#undef TAVELIN_ENUMERATOR

enum class Container { None, Client, Picture1, Picture3 };
enum class Pointer { Arrow, Hand, Icon };
enum class MenuKind { Top, Sub, Entry, Line };

struct ControlRow {
    Control control;
    QStringView name;
    Container container;
    Rect LayoutBounds::*bounds; // nullptr: the bounds come from elsewhere or there are none
    int designPicture;          // offset from the design's first picture; -1 for none
    QStringView toolTip;
    Pointer cursor;
};

struct MenuRow {
    Menu menu;
    QStringView name;
    Menu parent; // a menu of the bar is its own parent
    QStringView caption;
    QKeyCombination shortcut; // a key with its modifiers, {} for none
    MenuKind kind;
    bool shownAtStart;
};

// The rows in table order; a row's index is its enumerator's value.
std::span<const ControlRow> controlTable();
std::span<const MenuRow> menuTable();
const ControlRow& rowOf(Control control);
const MenuRow& rowOf(Menu menu);

QString nameOf(Control control);
QString nameOf(Menu menu);
// The control or menu entry of a name; nothing for a name that is neither.
std::optional<Control> controlNamed(QStringView name);
std::optional<Menu> menuNamed(QStringView name);

// The numbered entries of a group: mnuRecent1 .. 9, mnuHTMLSekunden5 .. 180,
// mnuRekorder1 .. 3, mnuBildübergang5, 6, 12, 23.
Menu mnuRecent(int k);
Menu mnuHTMLSekunden(int seconds);
Menu mnuRekorder(int direction);
Menu mnuBildübergang(int transition);
