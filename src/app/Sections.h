#pragma once
// The two sections of the settings store.
#include <QString>

inline const QString Opt = QStringLiteral("Optionen");         // every option and file
inline const QString MerkListe = QStringLiteral("Merk_Liste"); // the recent-files list
