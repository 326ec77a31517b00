#pragma once
// Builds small ZIP and 7-Zip archives for the unpacker's tests with libarchive's writer,
// including the entries a hostile archive would hold (climbing names, absolute paths,
// links leading outside).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <vector>

struct TestEntry {
    enum Kind { File, Folder, Symlink, Hardlink };
    TestEntry(QByteArray n, QByteArray c = {}, Kind k = File, QByteArray l = {})
        : name(std::move(n)), content(std::move(c)), kind(k), link(std::move(l)) {}
    QByteArray name;
    QByteArray content;
    Kind kind = File;
    QByteArray link; // the link's target
};

enum class TestFormat { Zip, SevenZip };

inline QByteArray buildArchive(const std::vector<TestEntry>& entries, TestFormat format) {
    // Names are given in UTF-8; the 7-Zip writer converts them from the locale's set.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(utf8);
    std::vector<char> buffer(8 * 1024 * 1024);
    size_t used = 0;
    archive* a = archive_write_new();
    if (format == TestFormat::Zip)
        archive_write_set_format_zip(a);
    else
        archive_write_set_format_7zip(a);
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const TestEntry& t : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, t.name.constData());
        archive_entry_set_perm(e, 0644);
        switch (t.kind) {
        case TestEntry::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, t.content.size());
            break;
        case TestEntry::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
            break;
        case TestEntry::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink_utf8(e, t.link.constData());
            break;
        case TestEntry::Hardlink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink_utf8(e, t.link.constData());
            archive_entry_set_size(e, 0);
            break;
        }
        archive_write_header(a, e);
        if (t.kind == TestEntry::File && !t.content.isEmpty())
            archive_write_data(a, t.content.constData(), static_cast<size_t>(t.content.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    uselocale(previous);
    freelocale(utf8);
    return QByteArray(buffer.data(), static_cast<qsizetype>(used));
}

// A stand-in for a self-extractor's program part: an executable header and padding, as
// large as real stubs are (the 7-Zip reader looks for the archive behind 156 KiB).
inline QByteArray selfExtractorStub() {
    QByteArray stub("MZ\x90\0\3\0\0\0", 8);
    stub += QByteArray(0x28000 - stub.size(), '\x5a');
    return stub;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
