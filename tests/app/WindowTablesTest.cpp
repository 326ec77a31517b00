/*
 * Checks the menu and control tables against themselves and against a fixed list. Each name must
 * lead back to its own row. Each menu entry must hang under a top menu or a sub menu placed
 * earlier. Numbered entries must build their names from their numbers, and the design pictures
 * must use offsets 0 to 10 once each. The captions must match in table order. Rows are compared by
 * address, so the lookups must hand back references into the tables, not copies.
 */
#include "app/WindowTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// Every name of the tables leads back to its own row; a name that is not there is none.
TEST(WindowTables, EveryNameLeadsToItsOwnRow) {
    // Lookup by name and lookup by enum must agree both ways; ASSERT ends the test at the first
    // name that does not.
    for (const MenuRow& row : menuTable()) {
        ASSERT_EQ(menuNamed(row.name), row.menu) << row.name.toString().toStdString();
        // Equal addresses show that rowOf returns the row inside the table itself.
        EXPECT_EQ(&rowOf(row.menu), &row);
    }
    for (const ControlRow& row : controlTable()) {
        ASSERT_EQ(controlNamed(row.name), row.control) << row.name.toString().toStdString();
        EXPECT_EQ(&rowOf(row.control), &row);
    }
    // Names with umlauts are matched exactly as written.
    EXPECT_EQ(menuNamed(u"mnuÖffnen"), Menu::mnuÖffnen);
    EXPECT_EQ(controlNamed(u"CommandZurückA"), Control::CommandZurückA);
    // The name is not transliterated: "Oe" in place of "Ö" finds nothing.
    EXPECT_EQ(menuNamed(u"mnuOeffnen"), std::nullopt);
    EXPECT_EQ(menuNamed(u"cmdOK"), std::nullopt);
    // Each lookup knows only its own table: mnuBeenden is a menu, so no control has that name.
    EXPECT_EQ(controlNamed(u"mnuBeenden"), std::nullopt);
}

TEST(WindowTables, EachEntrysParentIsAMenuAboveIt) {
    for (const MenuRow& row : menuTable()) {
        // The parent is looked up for every row, top rows included.
        const MenuRow& parent = rowOf(row.parent);
        if (row.kind == MenuKind::Top) {
            // A top menu is its own parent, so its check ends here.
            EXPECT_EQ(row.parent, row.menu);
            continue;
        }
        EXPECT_TRUE(parent.kind == MenuKind::Top || parent.kind == MenuKind::Sub)
            << row.name.toString().toStdString();
        // Both rows lie in the same table, so a lower address means an earlier row: a pass in
        // table order meets each parent before its entries.
        EXPECT_LT(&parent, &row) << row.name.toString().toStdString();
    }
}

TEST(WindowTables, NumberedEntriesAndTheDesignsPictures) {
    // The number is appended to the base name as it stands, with no padding, so 180 gives three
    // digits.
    EXPECT_EQ(nameOf(mnuRecent(1)), QStringLiteral("mnuRecent1"));
    EXPECT_EQ(nameOf(mnuRecent(9)), QStringLiteral("mnuRecent9"));
    EXPECT_EQ(nameOf(mnuHTMLSekunden(180)), QStringLiteral("mnuHTMLSekunden180"));
    EXPECT_EQ(nameOf(mnuRekorder(3)), QStringLiteral("mnuRekorder3"));
    EXPECT_EQ(nameOf(mnuBildübergang(12)), QStringLiteral("mnuBildübergang12"));
    // Eleven pictures per design, each offset once.
    std::vector<int> offsets;
    // Controls with a negative designPicture are skipped. Sorting and comparing with 0 to 10 fails
    // on a gap, a duplicate or an extra offset.
    for (const ControlRow& row : controlTable())
        if (row.designPicture >= 0) offsets.push_back(row.designPicture);
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Every caption of the menu tree, in its order, exactly as the user reads it: every
// blank, dot and access key. A text that drifts shows here.
TEST(WindowTables, MenuCaptionsAreTheExpectedCaptions) {
    struct Expected {
        const char* name;
        const char* caption;
    };
    // Compared row by row, so the order matters; the Recent entries run from 9 down to 1, as the
    // table holds them.
    static const Expected expectedCaptions[] = {
        {"mnuDatei", "&Datei"},
        {"mnuÖffnen", "&Öffnen..."},
        {"mnuGemerkteVerse", "Gemerkte Verse"},
        {"mnuStandard", "Öffnen Standard"},
        {"mnuÖffnenNurText", "Nur-Text"},
        {"mnuÖffnenRTFText", "RTF-Text"},
        {"mnuÖffnenHTMLText", "HTML-Text"},
        {"LinieÖffnen", "-"},
        {"mnuBeispieltext", "Nur-Text (Beispieltext erstellen)"},
        {"mnuEntpacken", "Entpacken (zusätzl. Textdateien + Bilder)"},
        {"mnuFensterUmschalten", "&Fenster umschalten"},
        {"mnuFensterUmschaltenNurText", "Text-Fenster"},
        {"mnuFensterUmschaltenRTFText", "RTF-Fenster"},
        {"mnuFensterUmschaltenHTMLText", "HTML-Fenster"},
        {"mnuQuickTipp", "QuickTipp"},
        {"mnuStartdatei", "Startdatei"},
        {"mnuStartdateiEinAus", "Startdatei ein/aus"},
        {"mnuStartdateiwählen", "Startdatei..."},
        {"mnuKopienach", "Be&arbeiten im Standardprogramm"},
        {"mnuDrucken", "&Drucken... (Text-Fenster als Bild)"},
        {"mnuBeenden", "&Beenden"},
        {"LinieRecent", "-"},
        {"mnuRecent9", "Recent9"},
        {"mnuRecent8", "Recent8"},
        {"mnuRecent7", "Recent7"},
        {"mnuRecent6", "Recent6"},
        {"mnuRecent5", "Recent5"},
        {"mnuRecent4", "Recent4"},
        {"mnuRecent3", "Recent3"},
        {"mnuRecent2", "Recent2"},
        {"mnuRecent1", "Recent1"},
        {"mnuRecentListelöschen", "Merk-Liste..."},
        {"mnuBearbeiten", "&Bearbeiten"},
        {"mnuKopieren", "&Kopieren"},
        {"mnuAlsBild", "Als Bild kopieren"},
        {"mnuAlsBildSpeichern", "Als Bild speichern..."},
        {"mnuMerken", "Vers merken"},
        {"mnuSuchen", "Suchen..."},
        {"Linie1", "-"},
        {"mnuAktualisieren", "Akt&ualisieren (neu einlesen)"},
        {"LinieAktu", "-"},
        {"mnuHTMHintergrund", "HTML-Briefpapier auswählen..."},
        {"mnuHTMHintergrundStandard", "HTML-Briefpapier Original (Standard)"},
        {"mnuBriefpapierwechselautom", "HTML-Briefpapierwechsel autom."},
        {"mnuHTMLBildübergänge", "HTML-Bildübergänge"},
        {"mnuBildübergang23", "Zufalls-Effekt"},
        {"mnuBildübergang12", "auflösen"},
        {"mnuBildübergang6", "von links nach rechts"},
        {"mnuBildübergang5", "von oben nach unten"},
        {"LinieMusik", "-"},
        {"mnuMusik", "Musik"},
        {"mnuMusikEinAus", "Musik ein/aus"},
        {"mnuMusikDatei", "Musikdatei..."},
        {"LinieSekunden", "-"},
        {"mnuHTMLSekunden", "&Nächster Vers nach Sekunden"},
        {"mnuHTMLSekunden5", "5"},
        {"mnuHTMLSekunden10", "10"},
        {"mnuHTMLSekunden15", "15"},
        {"mnuHTMLSekunden20", "20"},
        {"mnuHTMLSekunden30", "30"},
        {"mnuHTMLSekunden60", "60"},
        {"mnuHTMLSekunden180", "180"},
        {"mnuRekorder", "< > &Nächster Vers"},
        {"mnuRekorder1", "<"},
        {"mnuRekorder2", ">"},
        {"mnuRekorder3", "Nächster Vers"},
        {"mnuJederVersEinmal", "Jeder Vers einmal"},
        {"mnuVersDesTages", "Vers des Tages"},
        {"LinieHntergrund", "-"},
        {"mnuSymbolDesktop", "Symbol in Desktop (Bildschirm)"},
        {"mnuSymbolAutostart", "Symbol in Autostart"},
        {"mnuMitteilung", "Gruß als Mitteilung"},
        {"LinieFenster", "-"},
        {"mnuFensterposition", "&Fensterposition für Neustarts speichern"},
        {"mnuWindowsReg", "Windows-Registrierung"},
        {"LinieDesign", "-"},
        {"mnuDesign", "Fenster-Design"},
        {"mnuGelb", "Gelb"},
        {"mnuGrau", "Grau"},
        {"mnuDunkel", "Dunkel"},
        {"mnuDesignWieDesktop", "Wie der Desktop"},
        {"Standard", "-"},
        {"mnuStandardeinstellungen", "Einstellungen..."},
        {"LinieNurText", "-"},
        {"mnuTextkleiner", "Text kleiner   (Zoom)"},
        {"mnuTextgrößer", "Text größer   (Zoom)"},
        {"mnuTextStandard", "Text Standard"},
        {"LinieVorlesen", "-"},
        {"mnuVorlesen", "Vorlesen"},
        {"mnuJedenVersVorlesen", "Jeden Vers vorlesen"},
        {"Linie2", "-"},
        {"mnuZwischenablage", "Zwischenablage..."},
        {"mnuBildbearbeiten", "Bildbearbeiten"},
        {"mnuDatei1", "Standardprogramm"},
        {"mnuDatei2", "Word"},
        {"mnuDatei3", "Wordpad"},
        {"mnuDatei4", "Notepad Editor"},
        {"mnuDatei5", "Excel"},
        {"mnuEMail", "E-Mail"},
        {"mnuHilfe", "&?"},
        {"mnuHilfe2", "Hilfe"},
        {"mnuInfo", "Inf&o"},
        {"mnuDateiOrdner", "Datei-Ordner"},
        {"mnuProgrammOrdner", "Programm-Ordner"},
        {"mnuHomepage", "www.tavelin.de"},
        {"LinieKatechismus", "-"},
        {"mnuKatechismus", "Der kleine Katechismus"},
    };
    const std::span<const MenuRow> rows = menuTable();
    // Equal sizes first, so the loop cannot index past the expected list; the test stops here
    // otherwise.
    ASSERT_EQ(rows.size(), std::size(expectedCaptions));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = expectedCaptions[i];
        // Names are checked at each row too, so an inserted or moved entry shows at its own row
        // number.
        EXPECT_EQ(rows[i].name.toString().toStdString(), e.name) << "row " << i;
        EXPECT_EQ(rows[i].caption.toString().toStdString(), e.caption) << e.name;
    }
}
