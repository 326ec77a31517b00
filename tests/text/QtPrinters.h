#pragma once
// Readable GoogleTest failure output for Qt's text types, found next to them by
// argument-dependent lookup.
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    // Long lines of the chunk tests would flood the output; their length and ends suffice.
    constexpr qsizetype Shown = 60;
    const QByteArray shown = b.size() <= Shown ? b : b.left(Shown / 2) + "..." + b.right(Shown / 2);
    *os << '"' << shown.toPercentEncoding(" !\"#$&'()*+,-./:;<=>?@[]^_`{|}~").toStdString()
        << "\" (" << b.size() << " bytes)";
}
