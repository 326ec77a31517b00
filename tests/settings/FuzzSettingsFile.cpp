// Random bytes as the store file. Reading must never crash; what was read is written
// back in the store's own form, and that form must read back completely to the same
// contents (compared through a second rewrite, which must give the same bytes). A file
// that did not read completely must come back unchanged as the copy beside the new
// file. The lines the reader names as passed over must be exactly the ones that matter:
// the file without them reads completely, to the same contents. A file that reads not
// at all gives an empty store.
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

// The input without the lines the reader passed over (numbered from 1, split at each
// line feed). A leading byte-order mark stays, so that a removed first line does not
// turn the start of the next one into a mark.
QByteArray withoutLines(QByteArrayView input, const QList<qsizetype>& skipped) {
    QByteArray out;
    if (input.startsWith(QByteArrayView("\xEF\xBB\xBF")) && skipped.value(0) == 1)
        out = "\xEF\xBB\xBF";
    qsizetype lineNo = 0;
    qsizetype next = 0;
    for (qsizetype start = 0; start <= input.size();) {
        qsizetype end = input.indexOf('\n', start);
        const bool last = end < 0;
        if (last) end = input.size();
        ++lineNo;
        if (next < skipped.size() && skipped[next] == lineNo) {
            ++next;
        } else {
            out += input.sliced(start, end - start);
            if (!last) out += '\n';
        }
        start = end + 1;
    }
    if (next != skipped.size()) std::abort(); // a number that names no line, or out of order
    return out;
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
    const QList<qsizetype> skipped = first.skippedLines();
    if (!skipped.isEmpty() && !first.hadBrokenFile()) std::abort();
    const QByteArray once = rewrite(first, path);
    const QStringList copies = QDir(folder).entryList({"Tavelin.conf.unreadable-*"});
    if (first.hadBrokenFile()) {
        if (copies.size() != 1 || readAll(folder + '/' + copies[0]) != input) std::abort();
        if (skipped.isEmpty() && !first.listSection("Optionen").isEmpty()) std::abort();
    } else if (!copies.isEmpty()) {
        std::abort();
    }
    if (!skipped.isEmpty()) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder + '/' + name);
        writeAll(path, withoutLines(input, skipped));
        SettingsStore cleaned = openQuietly(folder);
        if (cleaned.hadBrokenFile()) std::abort();
        if (rewrite(cleaned, path) != once) std::abort();
    }

    SettingsStore second = openQuietly(folder);
    if (second.hadBrokenFile()) std::abort();
    for (const char* s : {"Optionen", "Merk_Liste", "", "a"})
        if (first.listSection(s) != second.listSection(s)) std::abort();
    if (rewrite(second, path) != once) std::abort();
    return 0;
}
