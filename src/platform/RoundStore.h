#pragma once
// The rounds of "every verse once", kept in the user's state folder
// ($XDG_STATE_HOME/Tavelin/), one small file per verse file, named by a hash of its
// path. Every change happens under an exclusive lock of that round (flock on a file
// beside it): the window and a terminal's `tavelin --vers` may draw at the same moment
// and neither loses the other's verse.
//
// A draw reads and writes single words of the round file: it tries verses at random
// and takes the first not yet shown (uniform among those), so it costs the same for a
// file of ten verses and one of ten million. Only when few verses are left, when the
// round begins anew or the file changed is the whole round read, and then written to a
// temporary file renamed into place. A round file that cannot be read back as ours
// starts a new round; one that cannot be written leaves the draw working, without
// memory of the round.
#include <QString>
#include <functional>
#include <optional>

#include "text/Round.h"

class RoundStore {
  public:
    // `folder` empty: nothing is kept, every draw starts a new round.
    explicit RoundStore(QString folder) : m_folder(std::move(folder)) {}

    // A verse of the file's `count` not yet shown in its round (from 0), marked shown.
    // `identity` tells the file from another at the same path. Nothing for no verses.
    std::optional<quint64> draw(const QString& verseFile, quint64 count, quint64 identity,
                                const std::function<double()>& random);
    // Marks a verse shown by other ways (a step, the day's verse).
    void note(const QString& verseFile, quint64 count, quint64 identity, quint64 verse);

    QString folder() const { return m_folder; }
    // The file that holds the round of a verse file.
    QString fileFor(const QString& verseFile) const;
    static quint64 pathHash(const QString& verseFile);

  private:
    QString m_folder;
};
