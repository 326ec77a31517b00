/*
 * Passes each read and write of a named setting straight to the settings store with that setting's
 * section and key, and picks the store call by the kind of setting: text, number rule, strict
 * rule, strict 16-bit or whole number. It also builds the two numbered families of settings, the
 * last file of each window kind and the slots of the recent-files list.
 */
#include "app/Options.h"

#include "platform/SettingsStore.h"

namespace Setting {
// The key is "Datei " followed by the kind; for example, kind 3 gives "Datei 3" in Optionen, with
// default "0".
TextSetting Datei(int kind) {
    return {Section::Optionen, QStringLiteral("Datei ") + QString::number(kind),
            QStringLiteral("0")};
}

// Slot 4 gives "Recent4" in Merk_Liste, and the default "1" reads as an empty slot.
TextSetting Recent(int k) {
    return {Section::MerkListe, QStringLiteral("Recent") + QString::number(k), QStringLiteral("1")};
}
} // namespace Setting

QString Options::read(const TextSetting& s) const {
    return m_store.readText(s.section, s.key, s.def);
}

// The caller's default takes the place of the one in the table.
QString Options::read(const TextSetting& s, const QString& def) const {
    return m_store.readText(s.section, s.key, def);
}

double Options::read(const NumberSetting& s) const {
    return m_store.readNumber(s.section, s.key, s.def);
}

std::optional<double> Options::read(const StrictSetting& s) const {
    return m_store.readStrict(s.section, s.key, s.def);
}

std::optional<qint16> Options::readInt16(const StrictSetting& s) const {
    return m_store.readStrictInt16(s.section, s.key, s.def);
}

qint64 Options::readWhole(const StrictSetting& s) const {
    return m_store.readWhole(s.section, s.key, s.def);
}

bool Options::contains(const TextSetting& s) const {
    return m_store.contains(s.section, s.key);
}

bool Options::write(const TextSetting& s, const QString& value) {
    return m_store.write(s.section, s.key, value);
}

bool Options::write(const NumberSetting& s, const QString& value) {
    return m_store.write(s.section, s.key, value);
}

bool Options::write(const StrictSetting& s, const QString& value) {
    return m_store.write(s.section, s.key, value);
}

QList<QPair<QString, QString>> Options::list(const QString& section) const {
    return m_store.listSection(section);
}

bool Options::deleteSection(const QString& section) {
    return m_store.deleteSection(section);
}
