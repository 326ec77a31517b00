#include "app/WindowTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// Every name of the tables leads back to its own row; a name that is not there is none.
TEST(WindowTables, EveryNameLeadsToItsOwnRow) {
    for (const MenuRow& row : menuTable()) {
        ASSERT_EQ(menuNamed(row.name), row.menu) << row.name.toString().toStdString();
        EXPECT_EQ(&rowOf(row.menu), &row);
    }
    for (const ControlRow& row : controlTable()) {
        ASSERT_EQ(controlNamed(row.name), row.control) << row.name.toString().toStdString();
        EXPECT_EQ(&rowOf(row.control), &row);
    }
    EXPECT_EQ(menuNamed(u"mnuÖffnen"), Menu::mnuÖffnen);
    EXPECT_EQ(controlNamed(u"CommandZurückA"), Control::CommandZurückA);
    EXPECT_EQ(menuNamed(u"mnuOeffnen"), std::nullopt);
    EXPECT_EQ(menuNamed(u"cmdOK"), std::nullopt);
    EXPECT_EQ(controlNamed(u"mnuBeenden"), std::nullopt);
}

TEST(WindowTables, EachEntrysParentIsAMenuAboveIt) {
    for (const MenuRow& row : menuTable()) {
        const MenuRow& parent = rowOf(row.parent);
        if (row.kind == MenuKind::Top) {
            EXPECT_EQ(row.parent, row.menu);
            continue;
        }
        EXPECT_TRUE(parent.kind == MenuKind::Top || parent.kind == MenuKind::Sub)
            << row.name.toString().toStdString();
        EXPECT_LT(&parent, &row) << row.name.toString().toStdString();
    }
}

TEST(WindowTables, NumberedEntriesAndTheDesignsPictures) {
    EXPECT_EQ(nameOf(mnuRecent(1)), QStringLiteral("mnuRecent1"));
    EXPECT_EQ(nameOf(mnuRecent(9)), QStringLiteral("mnuRecent9"));
    EXPECT_EQ(nameOf(mnuHTMLSekunden(180)), QStringLiteral("mnuHTMLSekunden180"));
    EXPECT_EQ(nameOf(mnuRekorder(3)), QStringLiteral("mnuRekorder3"));
    EXPECT_EQ(nameOf(mnuBildübergang(12)), QStringLiteral("mnuBildübergang12"));
    // Eleven pictures per design, each offset once.
    std::vector<int> offsets;
    for (const ControlRow& row : controlTable())
        if (row.designPicture >= 0) offsets.push_back(row.designPicture);
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}
