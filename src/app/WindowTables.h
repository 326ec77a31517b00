/*
 * Declares the main window's controls and menu entries as two X-macro lists, TAVELIN_CONTROLS and
 * TAVELIN_MENUS, each row a call X(name, ...). The lists are expanded twice: here, keeping only
 * the first argument, into the enums Control and Menu, and in WindowTables.cpp into arrays of
 * ControlRow and MenuRow. Because both expansions walk the same rows in the same order, an
 * enumerator's value is the index of its row, and rowOf relies on that. A new control or entry is
 * one new X line, and its place in the list sets both its enumerator value and its place in the
 * tables.
 */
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
// none), kind (Top a menu of the bar, Sub a submenu, Entry, Line a separator), shown at
// start, and what the entry does, in one short sentence for screen readers (empty for the
// separators and for the hidden "Windows-Registrierung", which does nothing). The recent
// files' entries change their captions, so they share one description.
#define TAVELIN_MENUS(X)                                                                           \
    X(mnuDatei, mnuDatei, "&Datei", {}, Top, true, "Öffnet, bearbeitet und druckt Versdateien")    \
    X(mnuÖffnen, mnuDatei, "&Öffnen...", Qt::CTRL | Qt::Key_O, Entry, true,                        \
      "Wählt eine Versdatei und öffnet sie")                                                       \
    X(mnuGemerkteVerse, mnuDatei, "Gemerkte Verse", {}, Entry, true,                               \
      "Öffnet die Datei der gemerkten Verse")                                                      \
    X(mnuStandard, mnuDatei, "Öffnen Standard", {}, Sub, true,                                     \
      "Öffnet die mitgelieferten Versdateien")                                                     \
    X(mnuÖffnenNurText, mnuStandard, "Nur-Text", Qt::CTRL | Qt::Key_F1, Entry, true,               \
      "Öffnet die mitgelieferte Nur-Text-Datei")                                                   \
    X(mnuÖffnenRTFText, mnuStandard, "RTF-Text", Qt::CTRL | Qt::Key_F2, Entry, true,               \
      "Öffnet die mitgelieferte RTF-Datei")                                                        \
    X(mnuÖffnenHTMLText, mnuStandard, "HTML-Text", Qt::CTRL | Qt::Key_F3, Entry, true,             \
      "Öffnet die mitgelieferte HTML-Datei")                                                       \
    X(LinieÖffnen, mnuStandard, "-", {}, Line, true, "")                                           \
    X(mnuBeispieltext, mnuStandard, "Nur-Text (Beispieltext erstellen)", {}, Entry, true,          \
      "Erstellt einen Beispieltext als Nur-Text und zeigt ihn")                                    \
    X(mnuEntpacken, mnuStandard, "Entpacken (zusätzl. Textdateien + Bilder)", {}, Entry, true,     \
      "Entpackt zusätzliche Textdateien und Bilder in den Programm-Ordner")                        \
    X(mnuFensterUmschalten, mnuDatei, "&Fenster umschalten", {}, Sub, false,                       \
      "Wechselt zwischen Text-, RTF- und HTML-Fenster")                                            \
    X(mnuFensterUmschaltenNurText, mnuFensterUmschalten, "Text-Fenster", Qt::CTRL | Qt::Key_F4,    \
      Entry, true, "Zeigt die zuletzt gelesene Nur-Text-Datei im Text-Fenster")                    \
    X(mnuFensterUmschaltenRTFText, mnuFensterUmschalten, "RTF-Fenster", Qt::CTRL | Qt::Key_F5,     \
      Entry, true, "Zeigt die zuletzt gelesene RTF-Datei im RTF-Fenster")                          \
    X(mnuFensterUmschaltenHTMLText, mnuFensterUmschalten, "HTML-Fenster", Qt::CTRL | Qt::Key_F6,   \
      Entry, true, "Zeigt die zuletzt gelesene HTML-Datei im HTML-Fenster")                        \
    X(mnuQuickTipp, mnuDatei, "QuickTipp", {}, Entry, true,                                        \
      "Liest nur einen zufälligen Vers statt der ganzen Datei (ein/aus)")                          \
    X(mnuStartdatei, mnuDatei, "Startdatei", {}, Sub, true,                                        \
      "Legt eine Datei fest, mit der Tavelin immer beginnt")                                       \
    X(mnuStartdateiEinAus, mnuStartdatei, "Startdatei ein/aus", {}, Entry, true,                   \
      "Schaltet die Startdatei ein oder aus")                                                      \
    X(mnuStartdateiwählen, mnuStartdatei, "Startdatei...", {}, Entry, true,                        \
      "Wählt die Datei, mit der Tavelin immer beginnt")                                            \
    X(mnuKopienach, mnuDatei, "Be&arbeiten im Standardprogramm", {}, Entry, true,                  \
      "Öffnet die Versdatei zum Bearbeiten in ihrem Standardprogramm")                             \
    X(mnuDrucken, mnuDatei, "&Drucken... (Text-Fenster als Bild)", Qt::CTRL | Qt::Key_P, Entry,    \
      true, "Druckt das Text-Fenster als Bild")                                                    \
    X(mnuBeenden, mnuDatei, "&Beenden", {}, Entry, true, "Beendet Tavelin")                        \
    X(LinieRecent, mnuDatei, "-", {}, Line, true, "")                                              \
    X(mnuRecent9, mnuDatei, "Recent9", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent8, mnuDatei, "Recent8", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent7, mnuDatei, "Recent7", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent6, mnuDatei, "Recent6", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent5, mnuDatei, "Recent5", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent4, mnuDatei, "Recent4", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent3, mnuDatei, "Recent3", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent2, mnuDatei, "Recent2", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecent1, mnuDatei, "Recent1", {}, Entry, false, "Öffnet diese zuletzt benutzte Datei")    \
    X(mnuRecentListelöschen, mnuDatei, "Merk-Liste...", {}, Entry, true,                           \
      "Zeigt die Liste der zuletzt geöffneten Dateien und löscht sie auf Wunsch")                  \
    X(mnuBearbeiten, mnuBearbeiten, "&Bearbeiten", {}, Top, true,                                  \
      "Kopiert den Vers und stellt Briefpapier, Musik, Weiterblättern und Schrift ein")            \
    X(mnuKopieren, mnuBearbeiten, "&Kopieren", Qt::CTRL | Qt::Key_C, Entry, true,                  \
      "Legt den angezeigten Vers in die Zwischenablage")                                           \
    X(mnuAlsBild, mnuBearbeiten, "Als Bild kopieren", {}, Entry, true,                             \
      "Legt den angezeigten Vers als Bild in die Zwischenablage")                                  \
    X(mnuAlsBildSpeichern, mnuBearbeiten, "Als Bild speichern...", {}, Entry, true,                \
      "Speichert den angezeigten Vers als Bild in einer PNG-Datei")                                \
    X(mnuMerken, mnuBearbeiten, "Vers merken", Qt::CTRL | Qt::Key_D, Entry, true,                  \
      "Fügt den angezeigten Vers der Datei der gemerkten Verse hinzu")                             \
    X(mnuSuchen, mnuBearbeiten, "Suchen...", Qt::CTRL | Qt::Key_F, Entry, true,                    \
      "Sucht die Verse, die alle eingegebenen Wörter enthalten")                                   \
    X(Linie1, mnuBearbeiten, "-", {}, Line, true, "")                                              \
    X(mnuAktualisieren, mnuBearbeiten, "Akt&ualisieren (neu einlesen)", Qt::CTRL | Qt::Key_A,      \
      Entry, true, "Liest die Datei neu ein")                                                      \
    X(LinieAktu, mnuBearbeiten, "-", {}, Line, true, "")                                           \
    X(mnuHTMHintergrund, mnuBearbeiten, "HTML-Briefpapier auswählen...", Qt::Key_F8, Entry, true,  \
      "Wählt ein Briefpapier für das HTML-Fenster")                                                \
    X(mnuHTMHintergrundStandard, mnuBearbeiten, "HTML-Briefpapier Original (Standard)",            \
      Qt::Key_F9, Entry, true, "Zeigt den Vers im Aussehen seiner eigenen Datei")                  \
    X(mnuBriefpapierwechselautom, mnuBearbeiten, "HTML-Briefpapierwechsel autom.", {}, Entry,      \
      true, "Wechselt das Briefpapier mit jedem Vers (ein/aus)")                                   \
    X(mnuHTMLBildübergänge, mnuBearbeiten, "HTML-Bildübergänge", {}, Sub, true,                    \
      "Wählt, wie der Wechsel zur nächsten Seite geschieht")                                       \
    X(mnuBildübergang23, mnuHTMLBildübergänge, "Zufalls-Effekt", {}, Entry, true,                  \
      "Wechselt zur nächsten Seite mit einem zufälligen Effekt")                                   \
    X(mnuBildübergang12, mnuHTMLBildübergänge, "auflösen", {}, Entry, true,                        \
      "Wechselt zur nächsten Seite durch Auflösen")                                                \
    X(mnuBildübergang6, mnuHTMLBildübergänge, "von links nach rechts", {}, Entry, true,            \
      "Wechselt zur nächsten Seite von links nach rechts")                                         \
    X(mnuBildübergang5, mnuHTMLBildübergänge, "von oben nach unten", {}, Entry, true,              \
      "Wechselt zur nächsten Seite von oben nach unten")                                           \
    X(LinieMusik, mnuBearbeiten, "-", {}, Line, true, "")                                          \
    X(mnuMusik, mnuBearbeiten, "Musik", {}, Sub, true,                                             \
      "Schaltet die Hintergrundmusik und wählt die Musikdatei")                                    \
    X(mnuMusikEinAus, mnuMusik, "Musik ein/aus", {}, Entry, true,                                  \
      "Schaltet die Hintergrundmusik ein oder aus")                                                \
    X(mnuMusikDatei, mnuMusik, "Musikdatei...", {}, Entry, true, "Wählt die Musikdatei")           \
    X(LinieSekunden, mnuBearbeiten, "-", {}, Line, true, "")                                       \
    X(mnuHTMLSekunden, mnuBearbeiten, "&Nächster Vers nach Sekunden", {}, Sub, true,               \
      "Blättert nach einigen Sekunden selbsttätig zum nächsten Vers")                              \
    X(mnuHTMLSekunden5, mnuHTMLSekunden, "5", {}, Entry, true,                                     \
      "Blättert nach 5 Sekunden selbsttätig zum nächsten Vers")                                    \
    X(mnuHTMLSekunden10, mnuHTMLSekunden, "10", {}, Entry, true,                                   \
      "Blättert nach 10 Sekunden selbsttätig zum nächsten Vers")                                   \
    X(mnuHTMLSekunden15, mnuHTMLSekunden, "15", {}, Entry, true,                                   \
      "Blättert nach 15 Sekunden selbsttätig zum nächsten Vers")                                   \
    X(mnuHTMLSekunden20, mnuHTMLSekunden, "20", {}, Entry, true,                                   \
      "Blättert nach 20 Sekunden selbsttätig zum nächsten Vers")                                   \
    X(mnuHTMLSekunden30, mnuHTMLSekunden, "30", {}, Entry, true,                                   \
      "Blättert nach 30 Sekunden selbsttätig zum nächsten Vers")                                   \
    X(mnuHTMLSekunden60, mnuHTMLSekunden, "60", {}, Entry, true,                                   \
      "Blättert nach 60 Sekunden selbsttätig zum nächsten Vers")                                   \
    X(mnuHTMLSekunden180, mnuHTMLSekunden, "180", {}, Entry, true,                                 \
      "Blättert nach 180 Sekunden selbsttätig zum nächsten Vers")                                  \
    X(mnuRekorder, mnuBearbeiten, "< > &Nächster Vers", {}, Sub, true,                             \
      "Wählt, wohin das selbsttätige Weiterblättern führt")                                        \
    X(mnuRekorder1, mnuRekorder, "<", {}, Entry, true, "Blättert selbsttätig einen Vers zurück")   \
    X(mnuRekorder2, mnuRekorder, ">", {}, Entry, true, "Blättert selbsttätig einen Vers vor")      \
    X(mnuRekorder3, mnuRekorder, "Nächster Vers", {}, Entry, true,                                 \
      "Zieht beim selbsttätigen Weiterblättern einen zufälligen Vers")                             \
    X(mnuJederVersEinmal, mnuRekorder, "Jeder Vers einmal", {}, Entry, true,                       \
      "Zeigt jeden Vers der Datei einmal, bevor einer wiederkommt (ein/aus)")                      \
    X(mnuVersDesTages, mnuRekorder, "Vers des Tages", {}, Entry, true,                             \
      "Zeigt als ersten Vers eines Tages den Vers des Tages (ein/aus)")                            \
    X(LinieHntergrund, mnuBearbeiten, "-", {}, Line, true, "")                                     \
    X(mnuSymbolDesktop, mnuBearbeiten, "Symbol in Desktop (Bildschirm)", {}, Entry, true,          \
      "Legt ein Symbol von Tavelin auf den Bildschirm oder entfernt es")                           \
    X(mnuSymbolAutostart, mnuBearbeiten, "Symbol in Autostart", {}, Entry, true,                   \
      "Lässt Tavelin Sie bei jedem Computerstart mit einem Vers begrüßen (ein/aus)")               \
    X(mnuMitteilung, mnuBearbeiten, "Gruß als Mitteilung", {}, Entry, true,                        \
      "Begrüßt beim Computerstart mit einer Mitteilung statt mit dem Fenster (ein/aus)")           \
    X(LinieFenster, mnuBearbeiten, "-", {}, Line, true, "")                                        \
    X(mnuFensterposition, mnuBearbeiten, "&Fensterposition für Neustarts speichern", {}, Entry,    \
      true, "Speichert die Fensterposition für Neustarts oder vergisst sie wieder")                \
    X(mnuWindowsReg, mnuBearbeiten, "Windows-Registrierung", {}, Entry, false, "")                 \
    X(LinieDesign, mnuBearbeiten, "-", {}, Line, true, "")                                         \
    X(mnuDesign, mnuBearbeiten, "Fenster-Design", {}, Sub, true,                                   \
      "Wählt das Fenster-Design Gelb, Grau oder Dunkel")                                           \
    X(mnuGelb, mnuDesign, "Gelb", {}, Entry, true, "Zeigt das Fenster in Gelb")                    \
    X(mnuGrau, mnuDesign, "Grau", {}, Entry, true, "Zeigt das Fenster in Grau")                    \
    X(mnuDunkel, mnuDesign, "Dunkel", {}, Entry, true, "Zeigt das Fenster dunkel")                 \
    X(mnuDesignWieDesktop, mnuDesign, "Wie der Desktop", {}, Entry, true,                          \
      "Zeigt das Fenster dunkel, solange der Desktop dunkel ist (ein/aus)")                        \
    X(Standard, mnuBearbeiten, "-", {}, Line, true, "")                                            \
    X(mnuStandardeinstellungen, mnuBearbeiten, "Einstellungen...", Qt::CTRL | Qt::Key_E, Entry,    \
      true, "Zeigt alle Einstellungen und setzt sie auf Wunsch zurück")                            \
    X(LinieNurText, mnuBearbeiten, "-", {}, Line, true, "")                                        \
    X(mnuTextkleiner, mnuBearbeiten, "Text kleiner   (Zoom)", Qt::Key_F11, Entry, true,            \
      "Verkleinert den Text")                                                                      \
    X(mnuTextgrößer, mnuBearbeiten, "Text größer   (Zoom)", Qt::Key_F12, Entry, true,              \
      "Vergrößert den Text")                                                                       \
    X(mnuTextStandard, mnuBearbeiten, "Text Standard", {}, Entry, true,                            \
      "Zeigt den Text in der Standardgröße")                                                       \
    X(LinieVorlesen, mnuBearbeiten, "-", {}, Line, true, "")                                       \
    X(mnuVorlesen, mnuBearbeiten, "Vorlesen", Qt::CTRL | Qt::Key_L, Entry, true,                   \
      "Liest den angezeigten Vers vor")                                                            \
    X(mnuJedenVersVorlesen, mnuBearbeiten, "Jeden Vers vorlesen", {}, Entry, true,                 \
      "Liest jeden neuen Vers vor, auch den ersten beim Start (ein/aus)")                          \
    X(Linie2, mnuBearbeiten, "-", {}, Line, true, "")                                              \
    X(mnuZwischenablage, mnuBearbeiten, "Zwischenablage...", {}, Entry, true,                      \
      "Zeigt den Inhalt der Zwischenablage")                                                       \
    X(mnuBildbearbeiten, mnuBearbeiten, "Bildbearbeiten", {}, Entry, true,                         \
      "Öffnet das Hintergrundbild der Seite in einem Bildprogramm")                                \
    X(mnuDatei1, mnuBearbeiten, "Standardprogramm", Qt::Key_F2, Entry, true,                       \
      "Öffnet die Versdatei in ihrem Standardprogramm")                                            \
    X(mnuDatei2, mnuBearbeiten, "Word", Qt::Key_F3, Entry, true,                                   \
      "Öffnet die Versdatei in der Textverarbeitung")                                              \
    X(mnuDatei3, mnuBearbeiten, "Wordpad", Qt::Key_F4, Entry, true,                                \
      "Öffnet die Versdatei in der Textverarbeitung")                                              \
    X(mnuDatei4, mnuBearbeiten, "Notepad Editor", Qt::Key_F5, Entry, true,                         \
      "Öffnet die Versdatei im Editor")                                                            \
    X(mnuDatei5, mnuBearbeiten, "Excel", Qt::Key_F6, Entry, true,                                  \
      "Öffnet die Versdatei in der Tabellenkalkulation")                                           \
    X(mnuEMail, mnuBearbeiten, "E-Mail", Qt::Key_F7, Entry, true,                                  \
      "Schreibt eine E-Mail mit dem angezeigten Vers")                                             \
    X(mnuHilfe, mnuHilfe, "&?", {}, Top, true, "Zeigt Hilfe und Informationen zu Tavelin")         \
    X(mnuHilfe2, mnuHilfe, "Hilfe", Qt::Key_F1, Entry, true, "Zeigt die Hilfe zu Tavelin")         \
    X(mnuInfo, mnuHilfe, "Inf&o", {}, Entry, true,                                                 \
      "Zeigt Version, Ordner und die zuletzt gelesenen Versdateien")                               \
    X(mnuDateiOrdner, mnuHilfe, "Datei-Ordner", {}, Entry, true,                                   \
      "Öffnet den Ordner der Versdatei")                                                           \
    X(mnuProgrammOrdner, mnuHilfe, "Programm-Ordner", {}, Entry, true,                             \
      "Öffnet den Ordner der Versdatei")                                                           \
    X(mnuHomepage, mnuHilfe, "www.tavelin.de", {}, Entry, true,                                    \
      "Öffnet die Homepage von Tavelin im Browser")                                                \
    X(LinieKatechismus, mnuHilfe, "-", {}, Line, true, "")                                         \
    X(mnuKatechismus, mnuHilfe, "Der kleine Katechismus", {}, Entry, true,                         \
      "Zeigt den Kleinen Katechismus")

// Keeps the first macro argument followed by a comma and swallows the rest through the variadic
// parameter. This lets one list serve the enums here and the full rows, where a wider X is passed.
#define TAVELIN_ENUMERATOR(name, ...) name,
// Enumerators follow list order from frmTip = 0. The images keep their back-to-front order, so
// each rest image ending in A has a larger value than its twin; for example, CommandVor comes
// before CommandVorA. Moving a row changes the value of every row after it.
enum class Control { TAVELIN_CONTROLS(TAVELIN_ENUMERATOR) };
// Enumerators follow the menu tree, each entry after its parent. The recent entries stand from
// mnuRecent9 down to mnuRecent1, so mnuRecent1 has the largest value of the nine and mnuRecent(k)
// maps a number to its entry. Separators take a value like any other row.
enum class Menu { TAVELIN_MENUS(TAVELIN_ENUMERATOR) };
#undef TAVELIN_ENUMERATOR

// Where a control sits: Client for the window's client area, Picture1 or Picture3 for a child of
// the control of that name, and None for frmTip, CommonDialog1 and Timer1. As scoped enums,
// Container::Picture1 and Control::Picture1 do not clash.
enum class Container { None, Client, Picture1, Picture3 };
// Hand is set for Picture2, Picture2A, CommandZurück, CommandVor and cmdOK. Icon is set for
// chkLoadTipsAtStartup and cmdNextTip. Every other control, the rest images among them, uses
// Arrow.
enum class Pointer { Arrow, Hand, Icon };
// Top opens a menu of the bar and is its own parent. Sub opens a submenu and is the parent of the
// later rows that name it. Entry is a command. Line is a separator with caption "-" and an empty
// description.
enum class MenuKind { Top, Sub, Entry, Line };

// One control's fixed data, one row per TAVELIN_CONTROLS line. The rows live in a constant array
// for the whole run, so a reference returned by rowOf stays valid.
struct ControlRow {
    // The row's own enumerator, equal to the row's index in controlTable().
    Control control;
    // The enumerator's spelling, for example "cmdOKA", kept as a view into a UTF-16 literal and
    // therefore valid for the program's lifetime.
    QStringView name;
    // Text1 and Label1 lie in Picture1, and the buttons, Picture2, Picture2A and the check box lie
    // in Picture3. Picture1, Picture3, Image1, StatusBar1 and WebBrowser1 lie in the client area.
    Container container;
    // A pointer to a Rect member of LayoutBounds, read as bounds.*row.bounds; cmdOK, for example,
    // holds &LayoutBounds::cmdOK. frmTip, CommonDialog1, Timer1 and StatusBar1 hold nullptr, so a
    // caller must test the pointer before using it.
    Rect LayoutBounds::*bounds; // nullptr: the bounds come from elsewhere or there are none
    // Image1 has 0, and the image buttons have 1 to 10 in pairs, each A image one below its twin:
    // Picture2A 1 and Picture2 2, CommandVorA 5 and CommandVor 6. isClickable treats any value of
    // 0 or more as an image.
    int designPicture;          // offset from the design's first picture; -1 for none
    // Empty for most controls; only Picture2, Picture2A, cmdNextTip, cmdOK and
    // chkLoadTipsAtStartup carry text.
    QStringView toolTip;
    // The Pointer the control shows under the mouse.
    Pointer cursor;
};

// One menu entry's fixed data, one row per TAVELIN_MENUS line, kept in a constant array for the
// run.
struct MenuRow {
    // Equal to the row's index in menuTable().
    Menu menu;
    // The enumerator's spelling, for example "mnuÖffnen", held as a UTF-16 view so the non-ASCII
    // letters survive; menuNamed finds the entry by it.
    QStringView name;
    // Every other row names a Top or Sub row that stands earlier in the list, so a walk in table
    // order always meets a parent before its children.
    Menu parent; // a menu of the bar is its own parent
    // The text shown, where "&" marks the following letter as the mnemonic, as in "&Datei". The
    // nine recent entries start out as "Recent1" to "Recent9".
    QStringView caption;
    // Modifiers and key in one value, such as Qt::CTRL | Qt::Key_O. Several entries use a bare
    // function key; mnuHTMHintergrund, for example, uses Qt::Key_F8.
    QKeyCombination shortcut; // a key with its modifiers, {} for none
    // Only rows of kind Top or Sub appear as another row's parent.
    MenuKind kind;
    // False for mnuFensterUmschalten, the nine recent entries and mnuWindowsReg; every other entry
    // is visible from the start.
    bool shownAtStart;
    QStringView description; // what the entry does, read out by screen readers
};

// The rows in table order; a row's index is its enumerator's value.
std::span<const ControlRow> controlTable();
// A span over the constant array, whose size never changes while the program runs.
std::span<const MenuRow> menuTable();
// Indexes the array directly with the enumerator's value, with no search; the argument must be a
// declared enumerator, not a value cast from an arbitrary int.
const ControlRow& rowOf(Control control);
// The same for menus; for example, rowOf(Menu::mnuDatei) is the first row.
const MenuRow& rowOf(Menu menu);

// A QString copy of the row's name; for example, nameOf(Control::cmdOK) is "cmdOK".
QString nameOf(Control control);
// The same for menu entries; menuNamed(nameOf(m)) gives m back.
QString nameOf(Menu menu);
// The control or menu entry of a name; nothing for a name that is neither.
std::optional<Control> controlNamed(QStringView name);
// controlNamed and menuNamed search separate tables, so a menu name passed to controlNamed yields
// nothing, and the reverse.
std::optional<Menu> menuNamed(QStringView name);
// The controls a user clicks: the images and the check box.
bool isClickable(Control control);

// The numbered entries of a group: mnuRecent1 .. 9, mnuHTMLSekunden5 .. 180,
// mnuRekorder1 .. 3, mnuBildübergang5, 6, 12, 23.
Menu mnuRecent(int k);
// 5, 10, 15, 20, 30 and 60 seconds have their own entries. Every other value, 0 or 45 among them,
// gives mnuHTMLSekunden180.
Menu mnuHTMLSekunden(int seconds);
// direction must lie between 1 and 3: 1 gives mnuRekorder1 ("<"), 2 gives mnuRekorder2 (">") and 3
// gives mnuRekorder3.
Menu mnuRekorder(int direction);
// 5, 6 and 12 give their own entries; any other number gives mnuBildübergang23, the random effect.
Menu mnuBildübergang(int transition);
