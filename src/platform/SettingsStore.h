#pragma once
// The per-user settings store: application, section, key -> text.
//
// One INI-style file per user ($XDG_CONFIG_HOME/Tavelin/Tavelin.conf). Keys and
// values are kept exactly as written (blanks, umlauts, "/", "=", "<>"), sections and
// keys keep the order in which they were first written, and every write replaces the
// file atomically, so a crash leaves the old or the new file, never a broken one. The
// temporary file of a write that a crash cut short is removed at the next start, once
// no other instance is writing to the same store.
// The application name is part of the path, so one store serves one application.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

#include "text/ReadingRules.h"

class SettingsStore {
  public:
    // Opens (or prepares) the store file in that folder. Lines of the file that cannot
    // be read are passed over and named on stderr; a file that is no text at all gives
    // an empty store and a message. Either way the file is copied aside before the
    // first write replaces it.
    explicit SettingsStore(const QString& folder, const QString& application = "Tavelin");

    QString filePath() const;

    // read: the stored text, or the default as text when the key is absent.
    QString read(const QString& section, const QString& key, const QString& def) const;
    QString read(const QString& section, const QString& key, double def) const;
    bool contains(const QString& section, const QString& key) const;

    // write: creates or replaces the value. False when the file could not be written
    // (the value is still kept for this run).
    bool write(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);
    // delete section: false when the section is absent.
    bool deleteSection(const QString& section);
    // list section: all (key, text) pairs in the store's order.
    QList<QPair<QString, QString>> listSection(const QString& section) const;

    // The four reading rules.
    QString readText(const QString& section, const QString& key, const QString& def) const;
    double readNumber(const QString& section, const QString& key, double def) const;
    qint64 readWhole(const QString& section, const QString& key, double def) const;
    std::optional<double> readStrict(const QString& section, const QString& key, double def) const;
    // Strict whole number as a 16-bit integer: fails also outside -32768 .. 32767.
    std::optional<qint16> readStrictInt16(const QString& section, const QString& key,
                                          double def) const;

    // True when the file that was there at start could not be read completely (it is
    // kept aside before the first write).
    bool hadBrokenFile() const;
    // The numbers (from 1) of the lines that were passed over; empty when the file
    // read completely or not at all.
    QList<qsizetype> skippedLines() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> d;
};
