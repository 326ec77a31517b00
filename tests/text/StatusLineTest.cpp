/*
 * Checks statusPanel1, which builds the first status panel from a StatusLine's fields, and
 * plainNumber, which prints a double briefly. The panel is the file name, "Nicht gefunden!" when
 * the file is missing, the kind label, then "Zoom:" and the zoom. It goes on with ", Sek:" and the
 * seconds when set, ", SD" for a start file, the stationery marks as given, and a direction
 * marker.
 */
#include "text/StatusLine.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

TEST(StatusLine, PanelOne) {
    struct Case {
        const char* name;
        StatusLine s;
        QString expected;
    };
    // Sets only name, kind and zoom. The other fields stay as default-constructed, which the cases
    // expect to show no seconds, no start file and no direction.
    auto line = [](QString file, QString kind, int zoom) {
        StatusLine s;
        s.fileName = file;
        s.kindLabel = kind;
        s.zoom = zoom;
        return s;
    };
    const QString txt = QStringLiteral("TIPP_DES_TAGES.TXT");

    StatusLine advance = line(txt, QStringLiteral(" Nur-Text"), 10);
    advance.seconds = 30;
    advance.direction = 2;
    StatusLine rtf = line(QStringLiteral("verse.rtf"), QStringLiteral(" Text"), -1);
    rtf.startFile = true;
    StatusLine missing = line(QStringLiteral("weg.txt"), QStringLiteral(" Nur-Text"), 12);
    missing.fileMissing = true;
    StatusLine missingEmpty = line(QStringLiteral("weg.txt"), QString(), 9);
    missingEmpty.fileMissing = true;
    StatusLine html = line(QStringLiteral("seite.htm"), QStringLiteral(" Rosen"), 3);
    html.startFile = true;
    html.seconds = 2.5;
    html.stationeryMarks = QStringLiteral(",  BW,  BÜ");
    html.direction = 3;
    StatusLine back = line(txt, QStringLiteral(" Nur-Text"), 10);
    back.direction = 1;
    StatusLine odd = line(txt, QStringLiteral(" Nur-Text"), 10);
    odd.direction = 7;
    StatusLine oddFraction = odd;
    oddFraction.direction = -2.5;

    // Direction 2 appends ", | > | ", 1 appends ", | < | " and 3 appends ", | NV |". Any other
    // value is printed straight after the zoom with no separator, so 7 after Zoom:10 reads
    // "Zoom:107".
    const Case cases[] = {
        {"advance every 30 seconds forward", advance,
         txt + "     Nur-Text  Zoom:10, Sek:30, | > | "},
        {"RTF, minus one, start file", rtf, "verse.rtf     Text  Zoom:-1, SD"},
        {"deleted after reading", missing, "weg.txt     Nicht gefunden! Nur-Text  Zoom:12"},
        {"deleted, nothing shown", missingEmpty, "weg.txt     Nicht gefunden!  Zoom:9"},
        {"nothing shown", line(txt, QString(), 10), txt + "      Zoom:10"},
        {"marks in their order", html,
         "seite.htm     Rosen  Zoom:3, Sek:2.5, SD,  BW,  BÜ, | NV |"},
        {"backwards", back, txt + "     Nur-Text  Zoom:10, | < | "},
        {"unknown direction as its number", odd, txt + "     Nur-Text  Zoom:107"},
        {"unknown fractional direction", oddFraction, txt + "     Nur-Text  Zoom:10-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusPanel1(c.s), c.expected) << c.name;
}

TEST(StatusLine, PlainNumber) {
    struct Case {
        double value;
        const char* text;
    };
    // -0.0 prints as "0" and 1e6 as "1000000", not in exponent form.
    const Case cases[] = {{30, "30"}, {7, "7"},     {2.5, "2.5"}, {0, "0"},        {-0.0, "0"},
                          {-3, "-3"}, {180, "180"}, {0.1, "0.1"}, {1e6, "1000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(plainNumber(c.value), QLatin1String(c.text)) << c.value;
}
