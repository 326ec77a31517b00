// The greeting by notification; see NotificationGreeting.h.
#include "app/desktop/NotificationGreeting.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/RichTextView.h"
#include "rtf/RtfReader.h"
#include "text/VerseText.h"

namespace {

// The name the desktop knows the program by: its application entry and its icon.
const QString DesktopId = QStringLiteral("de.tavelin.Tavelin");

// Turns a document into styled runs in reading order, with a "\n" run between blocks but not
// before the first one; bold means any weight above Normal. Two paragraphs, a bold "A" and a plain
// "B", give {A, bold}, {"\n"}, {B}.
QList<StyledRun> runsOf(const QTextDocument& doc) {
    QList<StyledRun> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin()) runs.append(StyledRun{QStringLiteral("\n")});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            QString text = fragment.text();
            // A fragment that held only a picture still becomes a run, with empty text.
            text.remove(QChar::ObjectReplacementCharacter); // pictures have no text
            runs.append(StyledRun{text, format.fontWeight() > QFont::Normal, format.fontItalic(),
                                  format.fontUnderline()});
        }
    }
    return runs;
}

} // namespace

NotificationGreeting::NotificationGreeting(const Session& state, IFrmTipView& view,
                                           INotifications& notifications, Hooks hooks)
    : m_state(state), m_view(view), m_notifications(notifications), m_hooks(std::move(hooks)) {
    m_notifications.setActionHandler([this](quint32 id, const QString& key) { onAction(id, key); });
    m_notifications.setClosedHandler([this](quint32 id, quint32 reason) { onClosed(id, reason); });
    // Losing the server while the window is still closed opens it, so the user is greeted without
    // the notification.
    m_notifications.setServerLostHandler([this] {
        if (!m_opened) open();
    });
}

bool NotificationGreeting::serverCanGreet() {
    const QStringList caps = m_notifications.capabilities();
    // m_markup is kept for send(), so the body uses markup only if this call ran first; otherwise
    // it stays false and the body is built without markup.
    m_markup = caps.contains(QStringLiteral("body-markup"));
    return caps.contains(QStringLiteral("actions"));
}

QList<StyledRun> NotificationGreeting::verseRuns() const {
    const bool listed = m_state.Verse.contains(m_state.Versindex);
    // The sources are tried in order: a listed verse with checkValue nonzero comes from the stored
    // HTML, a listed verse of an RTF book comes from the view's RTF, and anything else becomes the
    // view's plain text as one unstyled run.
    if (listed && m_view.checkValue() != 0) {
        QTextDocument doc;
        doc.setHtml(m_state.Verse.at(m_state.Versindex));
        return runsOf(doc);
    }
    if (listed && verseKindOf(m_state.Buch) == VerseKind::Rtf) {
        // The view holds the verse as shown (its sizes shifted); its styles are what counts.
        QTextDocument doc;
        rtf::read(m_view.text1().textRtf().toLatin1(), &doc);
        return runsOf(doc);
    }
    return {StyledRun{m_view.text1().text()}};
}

QString NotificationGreeting::summary() const {
    // The daily verse has a fixed title; otherwise the book's file name is used, or the product
    // name when that name is empty.
    if (m_state.TagesversAufSchirm) return QStringLiteral("Vers des Tages");
    const QString name = fileNameOf(m_state.Buch);
    return name.isEmpty() ? QStringLiteral("Tavelin") : name;
}

void NotificationGreeting::send() {
    NotificationRequest request;
    request.appName = QStringLiteral("Tavelin");
    request.appIcon = DesktopId;
    request.summary = summary();
    request.body = notificationBody(verseRuns(), m_markup);
    request.actions = {{QString::fromLatin1(NextAction), QStringLiteral("Nächster Vers")},
                       {QString::fromLatin1(OpenAction), QStringLiteral("Öffnen")}};
    request.hints.insert(QStringLiteral("desktop-entry"), DesktopId);
    // Kept after an action is chosen: "Nächster Vers" shows the next verse in it.
    request.hints.insert(QStringLiteral("resident"), true);
    // While m_id is 0 the server creates a new notification; after that, each send replaces the
    // shown one, which is how "Nächster Vers" updates in place.
    request.replacesId = m_id;
    const quint32 id = m_notifications.notify(request);
    // An id of 0 means the server did not take the notification, so the window opens instead and
    // m_id keeps its old value.
    if (id == 0) {
        open();
        return;
    }
    m_id = id;
}

void NotificationGreeting::open() {
    if (m_opened) return;
    // Set before closing the notification, so the closed signal this causes is ignored by onClosed
    // and does not end the program.
    m_opened = true;
    if (m_id != 0) m_notifications.close(m_id);
    m_hooks.openWindow();
}

void NotificationGreeting::onAction(quint32 id, const QString& key) {
    // Actions on another notification, or any that arrive after the window opened, are ignored.
    if (id != m_id || m_opened) return;
    if (key == QLatin1String(NextAction)) {
        // The command waits under the program's rule for commands, so m_opened is checked again
        // inside: the window may have opened in between.
        m_hooks.run([this] {
            if (m_opened) return;
            m_hooks.nextVerse();
            send();
        });
    } else if (key == QLatin1String(OpenAction) || key == QLatin1String("default")) {
        m_hooks.run([this] { open(); });
    }
}

void NotificationGreeting::onClosed(quint32 id, quint32 /*reason*/) {
    // Closed by the user or expired: the greeting is over. Closed because the window
    // opened: the window goes on.
    if (id != m_id || m_opened) return;
    // Only a close of the current notification while the window is still unopened ends the
    // program.
    m_hooks.end();
}
