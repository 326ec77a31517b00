#pragma once
// The session: the window-level variables of the main window frmTip, which every
// subsystem reads and writes. Everything starts empty or 0.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/WindowKind.h"

#include "text/VerseList.h"

struct Session {
    std::optional<WindowKind> Fensterumstellung; // window kind last asked for
    QString Buch;           // full path of the current verse file (or "0", "Standard")
    qint16 Recentzahl = 0;  // occupied slots of the recent-files list
    qint16 Recentindex = 0; // the slot chosen from the recent-files menu, 1 .. 9
    QString Uhr;            // "nn:ss" of the last counted timer tick
    double Sekunden = 0;    // clock seconds since the last automatic advance
    qint16 StartTipp = 0;   // 1 full-list mode, 0 QuickTipp mode
    qint16 SearchFlag = 0;  // -1 while a read runs; Esc sets 0 to cancel it
    qint16 Zähler = 0;      // read steps since events were last processed
    qint16 retval = 0;
    VerseList Verse;
    QStringList Wechselseiten;
    qint32 Versindex = 0;
    qint32 Seitenindex = 0;
    // The HTML page: the stationery's beginning up to its body tag, the tail after a
    // full read, and the background picture of the page last shown.
    QString DateiAnfang;
    QString DateiEnde;
    QString Bild;
    // "Vers des Tages": the day whose verse has been shown, and whether the verse on
    // screen is that day's verse.
    QDate Tagesvers;
    bool TagesversAufSchirm = false;
};
