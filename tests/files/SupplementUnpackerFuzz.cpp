// Fuzz target over the supplement unpacker: any bytes as an archive, unpacked into a
// program folder inside an outer folder. Whatever the entries, names and links, nothing
// appears outside the program folder, an unfinished unpacking leaves the folder empty,
// and no link unpacked leads outside.
#include "platform/archive/SupplementUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <unistd.h>

namespace {
QStringList treeOf(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/tavelin-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/tavelin-fuzz-XXXXXX");
    QTemporaryDir outer(base);
    if (!outer.isValid()) return 0;
    const QString program = outer.filePath(QStringLiteral("Tavelin"));
    QDir().mkdir(program);
    int calls = 0;
    const UnpackResult r = unpackSupplementMemory(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), program,
        [&](qint64 done, qint64 total) {
            if (done < 0 || done > total) std::abort();
            return ++calls < 5000;
        });
    if (treeOf(outer.path()).size() != treeOf(program).size() + 1) std::abort();
    if (!r.ok() && !treeOf(program).isEmpty()) std::abort();
    // Every link's own text, read from its folder, stays inside the program folder.
    const QString root = QDir::cleanPath(program);
    for (const QString& path : treeOf(program)) {
        char text[4096];
        const ssize_t n = readlink(QFile::encodeName(path).constData(), text, sizeof text);
        if (n < 0) continue;
        const QString to = QFile::decodeName(QByteArray(text, static_cast<qsizetype>(n)));
        const QString target = QDir::cleanPath(QFileInfo(path).path() + QLatin1Char('/') + to);
        if (to.startsWith(QLatin1Char('/')) ||
            !(target == root || target.startsWith(root + QLatin1Char('/'))))
            std::abort();
    }
    return 0;
}
