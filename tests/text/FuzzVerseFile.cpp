// Any bytes as a verse file: the whole-file line split and the line-by-line reader
// must agree, a draw must give a piece of the file, and decoding must not fail.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "text/Encoding.h"
#include "text/LineReader.h"
#include "text/VerseList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/verses.txt");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) std::abort();
    }

    auto shared = std::make_shared<QByteArray>(bytes);
    VerseList list;
    const int buffer = list.addBuffer(shared, false);
    forEachLine(*shared, [&](qsizetype start, qsizetype length) {
        list.appendLine(buffer, start, length);
        return true;
    });

    LineFile file;
    if (!file.open(path)) std::abort();
    qsizetype index = 0;
    QByteArray line;
    while (file.readLine(line)) {
        ++index;
        if (index > list.count()) std::abort();
        if (list.at(index) != Encoding::fromWindows1252(line)) std::abort();
    }
    if (index != list.count()) std::abort();

    // The draw lands anywhere; what it gives is always a run of the file's bytes.
    const float r = size > 0 ? static_cast<float>(data[0]) / 256.0f : 0.0f;
    if (file.open(path) && !file.atEnd()) {
        const QByteArray drawn = drawRandomLine(file, r);
        if (!drawn.isEmpty() && !bytes.contains(drawn)) std::abort();
    }
    const VerseDraw draw = drawVerse(path, r);
    if (!draw.opened || draw.empty != bytes.isEmpty()) std::abort();
    return 0;
}
