#pragma once
// File-system questions the procedures ask. A query that fails counts as "no".
#include <QString>

namespace Files {
// True only for an existing file: false for a folder, "0" and the empty text.
bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Name (without folder) of the first file in the folder whose name matches the
// wildcard pattern, letter case ignored; empty when none does. Files are taken in
// name order, so the answer does not depend on the file system.
QString firstMatch(const QString& folder, const QString& pattern);
// True for an existing file that no one may write by its permission bits. Such a file
// is kept even by a user whom the system would let write it (root): its owner marked it
// to be kept.
bool markedReadOnly(const QString& path);
// The same for an existing folder: no one may write in it by its permission bits.
bool folderMarkedReadOnly(const QString& path);
// folder + "/" + name.
QString join(const QString& folder, const QString& name);
// Writes bytes atomically (temporary file and rename); false when it cannot.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
} // namespace Files
