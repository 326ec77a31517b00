// Random bytes as the store file. Reading must never crash; a file that reads is
// written back in the store's own form, and that form must read back to the same
// contents (compared through a second rewrite, which must give the same bytes); a file
// that does not read must come back unchanged as the copy beside the new file.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString probeSection = QStringLiteral("\x01probe");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, QByteArrayView bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

// The broken-file message would drown the fuzzer's own output.
SettingsStore openQuietly(const QString& folder) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    SettingsStore store(folder);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(null);
    ::close(saved);
    return store;
}

// Writes the store's contents back unchanged: adding and deleting a section that no
// file holds forces one rewrite of everything else.
QByteArray rewrite(SettingsStore& store, const QString& path) {
    if (!store.write(probeSection, "k", "v") || !store.deleteSection(probeSection)) std::abort();
    return readAll(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir tmp;
    const QString folder = tmp.path();
    const QString path = folder + "/Tavelin.conf";
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder + '/' + name);
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    writeAll(path, input);

    SettingsStore first = openQuietly(folder);
    if (input.contains(QByteArrayView("\x01probe"))) return 0; // the probe section would not be new
    const QByteArray once = rewrite(first, path);
    if (first.hadBrokenFile()) {
        const QStringList copies = QDir(folder).entryList({"Tavelin.conf.unreadable-*"});
        if (copies.size() != 1 || readAll(folder + '/' + copies[0]) != input) std::abort();
        if (!first.listSection("Optionen").isEmpty()) std::abort();
    }

    SettingsStore second = openQuietly(folder);
    if (second.hadBrokenFile()) std::abort();
    for (const char* s : {"Optionen", "Merk_Liste", "", "a"})
        if (first.listSection(s) != second.listSection(s)) std::abort();
    if (rewrite(second, path) != once) std::abort();
    return 0;
}
