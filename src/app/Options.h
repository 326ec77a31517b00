#pragma once
// Every setting of the program, named once: its section, its key, its default and the
// reading rule it is read by. Procedures ask Options for a setting by its name here and
// never spell a key or apply a reading rule themselves.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class SettingsStore;

// The two sections of the settings store.
namespace Section {
inline const QString Optionen = QStringLiteral("Optionen");    // every option and file
inline const QString MerkListe = QStringLiteral("Merk_Liste"); // the recent-files list
} // namespace Section

// A setting read as text; its default is a text.
struct TextSetting {
    const QString& section;
    QString key;
    QString def;
};
// A setting read by the number rule: the number at the start of the text.
struct NumberSetting {
    const QString& section;
    QString key;
    double def;
};
// A setting read by the strict rule: the whole text in the user's number format, or
// nothing. The whole-number rule reads it too where only whole numbers count.
struct StrictSetting {
    const QString& section;
    QString key;
    double def;
};

namespace Setting {
// Window position for restarts, in twips.
inline const StrictSetting FensterPosLinks{Section::Optionen, QStringLiteral("FensterPosLinks"), 0};
inline const StrictSetting FensterPosOben{Section::Optionen, QStringLiteral("FensterPosOben"), 0};
inline const StrictSetting FensterPosWeite{Section::Optionen, QStringLiteral("FensterPosWeite"), 0};
inline const StrictSetting FensterPosHöhe{Section::Optionen, QStringLiteral("FensterPosHöhe"), 0};
// Files.
inline const NumberSetting StartdateiEinAus{Section::Optionen, QStringLiteral("Startdatei Ein/Aus"),
                                            0};
inline const TextSetting Startdatei{Section::Optionen, QStringLiteral("Startdatei"),
                                    QStringLiteral("0")};
inline const TextSetting LetzteDatei{Section::Optionen, QStringLiteral("letzte Datei"),
                                     QStringLiteral("0")};
// The last file of each window kind: 1 text, 2 RTF, 3 HTML.
TextSetting Datei(int kind);
// Slot k (1 .. 9) of the recent-files list; "1" stands for an empty slot.
TextSetting Recent(int k);
// Reading and advancing.
inline const NumberSetting QuickTipp{Section::Optionen, QStringLiteral("QuickTipp"), 1};
inline const NumberSetting Sekunden{Section::Optionen, QStringLiteral("Sekunden"), 0};
inline const NumberSetting NächsterVers{Section::Optionen, QStringLiteral("<>Nächster Vers"), 0};
inline const NumberSetting JederVersEinmal{Section::Optionen, QStringLiteral("Jeder Vers einmal"),
                                           0};
inline const NumberSetting VersDesTages{Section::Optionen, QStringLiteral("Vers des Tages"), 0};
// Reading aloud.
inline const NumberSetting JedenVersVorlesen{Section::Optionen,
                                             QStringLiteral("Jeden Vers vorlesen"), 0};
// The greeting of a start from the autostart shortcut: a notification instead of the window.
inline const NumberSetting Mitteilung{Section::Optionen, QStringLiteral("Mitteilung"), 0};
// Music; the default file is the first *.wav of the program folder, given by the caller.
inline const NumberSetting MusikEinAus{Section::Optionen, QStringLiteral("Musik Ein/Aus"), 0};
inline const TextSetting Musikdatei{Section::Optionen, QStringLiteral("Musikdatei"), QString()};
// Look.
inline const NumberSetting Design{Section::Optionen, QStringLiteral("Design"), 0};
// "1": the dark design while the desktop prefers dark.
inline const NumberSetting DesignWieDesktop{Section::Optionen, QStringLiteral("Design wie Desktop"),
                                            0};
inline const NumberSetting Briefpapierwechsel{Section::Optionen,
                                              QStringLiteral("HTML-Briefpapierwechsel autom."), 0};
inline const NumberSetting Bildübergang{Section::Optionen, QStringLiteral("Bildübergang"), 0};
// The chosen stationery page of the HTML window (a full path or "Original").
inline const TextSetting HtmlBriefpapier{Section::Optionen, QStringLiteral("HTML-Briefpapier"),
                                         QStringLiteral("kein Briefpapier")};
// Text sizes of the three kinds of file.
inline const StrictSetting NurTextSchriftgröße{Section::Optionen,
                                               QStringLiteral("Nur-Text Schriftgröße"), 10};
inline const StrictSetting RtfSchriftgrößePlus{Section::Optionen,
                                               QStringLiteral("RTF-Text SchriftgrößePlus"), 0};
inline const StrictSetting HtmlSchriftgrößePlus{Section::Optionen,
                                                QStringLiteral("HTML-Text SchriftgrößePlus"), 0};
} // namespace Setting

// The settings store read through the table above. Nothing is cached: every read
// looks at the store, every write goes to it at once.
class Options {
  public:
    explicit Options(SettingsStore& store) : m_store(store) {}

    QString read(const TextSetting& s) const;
    // A text setting whose default the caller works out (the music file).
    QString read(const TextSetting& s, const QString& def) const;
    double read(const NumberSetting& s) const;
    std::optional<double> read(const StrictSetting& s) const;
    // Strict, then as a 16-bit whole number: nothing also outside -32768 .. 32767.
    std::optional<qint16> readInt16(const StrictSetting& s) const;
    // The whole-number rule on a strict setting, where only whole numbers are shown.
    qint64 readWhole(const StrictSetting& s) const;
    // Whether the key is stored at all (some reads tell a missing key from any value).
    bool contains(const TextSetting& s) const;

    // False when the store could not be written (the value still counts for this run).
    bool write(const TextSetting& s, const QString& value);
    bool write(const NumberSetting& s, const QString& value);
    bool write(const StrictSetting& s, const QString& value);

    // Every stored key of a section with its value, in the store's order.
    QList<QPair<QString, QString>> list(const QString& section) const;
    // Removes a whole section with every key in it (clearing the recent-files list).
    bool deleteSection(const QString& section);

  private:
    SettingsStore& m_store;
};
