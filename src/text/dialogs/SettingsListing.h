#pragma once
// The listing of every stored option that the settings command shows before it
// offers to delete them all.
#include <QList>
#include <QPair>
#include <QString>

using SettingPairs = QList<QPair<QString, QString>>;

// "key = value" and CR LF for each pair, in the order given (the store's order);
// "" when there are none.
QString settingsListing(const SettingPairs& pairs);

// The message of the command: "keine Einstellungen gefunden" for an empty listing,
// otherwise the listing, an empty line and the question "Einstellungen löschen?".
QString settingsMessage(const SettingPairs& pairs);

// Whether the message asks (OK and Cancel) or only informs (OK).
bool settingsMessageAsks(const SettingPairs& pairs);
