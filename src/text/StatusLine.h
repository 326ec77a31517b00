#pragma once
// The texts of status panel 1.
#include <QString>

struct StatusLine {
    QString fileName;         // last path component of the current file
    bool fileMissing = false; // puts " Nicht gefunden!" before the kind label
    QString kindLabel;        // " Nur-Text", " Text", a stationery label, or empty
    int zoom = 0;
    double seconds = 0;      // "Sekunden"
    bool startFile = false;  // "Startdatei Ein/Aus" > 0
    QString stationeryMarks; // ",  BW", ",  BÜ" of the HTML page
    double direction = 0;    // "<>Nächster Vers"
};

QString statusPanel1(const StatusLine& s);

// The plain decimal text of a setting's number ("30", "7", "2.5").
QString plainNumber(double value);
