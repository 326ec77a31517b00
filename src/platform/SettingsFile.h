#pragma once
// The store file, <folder>/<application>.conf, is UTF-8 text:
//
//     [Optionen]
//     Startdatei Ein/Aus=1
//     <>Nächster Vers=0
//
//     [Merk_Liste]
//     Recent1=/home/anna/Verse/Advent.txt
//
// One "[section]" line per section, then one "key=value" line per key, both in the
// order of their first write. Blank lines and lines starting with "#" or ";" are
// ignored, as are blanks around section names, keys and values, so a file edited by
// hand still reads. Everything else that could change a name or a value on the way
// back is written as a backslash escape, so any key and any value come back exactly:
//
//     \\  backslash            \n \r \t   line feed, carriage return, tab
//     \s  a blank at the start or end of a name or value (inner blanks stay as they are)
//     \=  \[  \]  in section names and keys; \# \; at the start of a key
//     \uHHHH  any other control character, and a UTF-16 surrogate without its partner
//
// Keys are split from values at the first "=" that is not escaped. A line that fits
// none of these forms, has an unknown escape or bytes that are not UTF-8, a key
// before the first section and a key below a section name that cannot be read are
// passed over; every other line still counts. The store names the lines it passed
// over on stderr, once, and copies the file aside before its first write replaces it
// with the lines it could read. A file with a NUL byte is no text at all: the store
// starts empty and keeps that file aside in the same way.
//
// This is the settings store's own file format, kept apart from the store's file
// handling; nothing outside the platform library includes it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace SettingsFile {

struct Section {
    QString name;
    QList<QPair<QString, QString>> pairs;
    QHash<QString, qsizetype> index;

    const QString* find(const QString& key) const {
        auto it = index.constFind(key);
        return it == index.constEnd() ? nullptr : &pairs[*it].second;
    }
    // False when the key already held exactly this value.
    bool set(const QString& key, const QString& value) {
        auto it = index.constFind(key);
        if (it != index.constEnd()) {
            if (pairs[*it].second == value) return false;
            pairs[*it].second = value;
            return true;
        }
        index.insert(key, pairs.size());
        pairs.append({key, value});
        return true;
    }
    bool remove(const QString& key) {
        auto it = index.constFind(key);
        if (it == index.constEnd()) return false;
        pairs.removeAt(*it);
        index.clear();
        for (qsizetype i = 0; i < pairs.size(); ++i)
            index.insert(pairs[i].first, i);
        return true;
    }
};

struct Contents {
    QList<Section> sections;
    QHash<QString, qsizetype> index;

    const Section* find(const QString& name) const {
        auto it = index.constFind(name);
        return it == index.constEnd() ? nullptr : &sections[*it];
    }
    Section& obtain(const QString& name) {
        auto it = index.constFind(name);
        if (it != index.constEnd()) return sections[*it];
        index.insert(name, sections.size());
        sections.append(Section{name, {}, {}});
        return sections.last();
    }
    bool erase(const QString& name) {
        auto it = index.constFind(name);
        if (it == index.constEnd()) return false;
        sections.removeAt(*it);
        index.clear();
        for (qsizetype i = 0; i < sections.size(); ++i)
            index.insert(sections[i].name, i);
        return true;
    }
};

// A line the reader passed over: its number (counted from 1), a short form of it for
// the message, and why.
struct SkippedLine {
    qsizetype number;
    QString text;
    QString why;
};

struct ParseResult {
    Contents contents;
    QString error; // not empty when nothing of the file could be read
    QList<SkippedLine> skipped;
};

// The file's bytes as sections, keys and values, with the lines passed over.
ParseResult parse(const QByteArray& bytes);

// The contents as the file's bytes, which parse reads back exactly.
QByteArray serialize(const Contents& c);

} // namespace SettingsFile
