// The settings listing; see SettingsListing.h.
#include "text/dialogs/SettingsListing.h"

QString settingsListing(const SettingPairs& pairs) {
    QString text;
    for (const auto& [key, value] : pairs)
        text += key + QStringLiteral(" = ") + value + QStringLiteral("\r\n");
    return text;
}

QString settingsMessage(const SettingPairs& pairs) {
    const QString listing = settingsListing(pairs);
    // No pairs give an empty listing. settingsMessageAsks uses the same test, so the message and
    // its buttons agree.
    if (listing.isEmpty()) return QStringLiteral("keine Einstellungen gefunden");
    return listing + QStringLiteral("\r\nEinstellungen löschen?");
}

bool settingsMessageAsks(const SettingPairs& pairs) {
    return !settingsListing(pairs).isEmpty();
}
