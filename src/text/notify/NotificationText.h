#pragma once
// The body of a desktop notification made from a verse: the verse's text with the
// markup characters escaped, its bold, italic and underlined stretches as the simple
// tags a notification server shows (only where it shows markup), and a long verse cut
// after a word with "…", since a notification is read at a glance and some servers
// stop showing text far sooner than others.
#include <QList>
#include <QString>

struct StyledRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// At most this many characters of the verse, the "…" included.
constexpr qsizetype NotificationBodyLimit = 400;

// "&", "<" and ">" written as entities, so a server that reads markup shows them as they are.
QString escapeNotificationText(const QString& text);

// The body: line ends as LF, tabs and other control characters as blanks, blanks at
// both ends dropped; cut to `limit` characters (a character outside the BMP counts
// as two and is never split); escaped; with markup, the runs' styles as <b>, <i> and <u>.
QString notificationBody(const QList<StyledRun>& runs, bool markup,
                         qsizetype limit = NotificationBodyLimit);
