#pragma once
// The rounds of "every verse once", kept in the user's state folder
// ($XDG_STATE_HOME/Tavelin/), one small file per verse file, named by a hash of its
// path. A change of a round happens under an exclusive lock of that round (flock on a
// file beside it), reading the round, changing it and writing it to a temporary file
// renamed into place: the window and a terminal's `tavelin --vers` may draw at the same
// moment and neither loses the other's verse. A round file that cannot be read back
// as ours starts a new round; one that cannot be written leaves the draw working,
// without memory of the round.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "text/Round.h"

class RoundStore {
  public:
    // `folder` empty: nothing is kept, every draw starts a new round.
    explicit RoundStore(QString folder) : m_folder(std::move(folder)) {}

    // Runs `change` on the stored round of the verse file (nothing when there is none or
    // it is not ours) and stores what it leaves, all under the round's lock. False when
    // the round could not be stored.
    bool update(const QString& verseFile,
                const std::function<void(std::optional<verseround::Round>&)>& change);

    QString folder() const { return m_folder; }
    // The file that holds the round of a verse file.
    QString fileFor(const QString& verseFile) const;
    static quint64 pathHash(const QString& verseFile);

  private:
    QString m_folder;
};
