#pragma once
// Unpacks a supplement archive (verse files and pictures) into the program folder. The
// supplements come as self-extracting ZIP or 7-Zip executables; they are read as
// archives, never run, and plain ".zip" files work the same way.
//
// An entry with an absolute path, a ".." component, a path through a link, or a link
// that leads outside the folder is refused, and then nothing is written. Every file is
// first unpacked into a hidden staging folder inside the target folder and moved into
// place only when the whole archive has been read, so a cancelled, refused or failed
// unpacking leaves the target folder as it was: no half-written file, no new file. A
// failure while moving into place (a full disk, a read-only file) takes back what this
// run moved and restores the files it replaced.
#include <QString>
#include <QStringList>
#include <functional>

struct UnpackResult {
    enum class Status { Done, Cancelled, Refused, Failed };
    Status status = Status::Failed;
    QStringList written;  // entries now in the target folder, relative, "/"-separated
    QString refusedEntry; // the refused entry's name as the archive stores it
    QString message;      // why it failed (from the archive reader or the file system)
    bool ok() const { return status == Status::Done; }
};

// Called after each block read with the bytes of the archive read so far and its size;
// returning false cancels (the Esc key).
using UnpackProgress = std::function<bool(qint64 done, qint64 total)>;

class ISupplementUnpacker {
  public:
    virtual ~ISupplementUnpacker() = default;
    virtual UnpackResult unpack(const QString& archivePath, const QString& targetFolder,
                                const UnpackProgress& progress) = 0;
};

class ArchiveUnpacker : public ISupplementUnpacker {
  public:
    UnpackResult unpack(const QString& archivePath, const QString& targetFolder,
                        const UnpackProgress& progress) override;
};

// The same for archives in memory (the fuzz target); staging as above.
UnpackResult unpackSupplementMemory(const QByteArray& archive, const QString& targetFolder,
                                    const UnpackProgress& progress = {});
UnpackResult unpackSupplement(const QString& archivePath, const QString& targetFolder,
                              const UnpackProgress& progress = {});
