// Puts Verse(Versindex) on the screen and writes the status line.

#include "app/Options.h"
#include "app/display/VerseDisplay.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/FontShift.h"
#include "text/StatusLine.h"
#include "text/VerseText.h"

namespace {
// A single "line" of many megabytes (a file without line ends) would take the text
// view minutes to lay out; it is shown cut, with a visible mark.
constexpr qsizetype LongestShownText = 200000;
} // namespace

// The view's text control is looked up once here and kept as a pointer, so that control must live
// as long as this object.
VerseDisplay::VerseDisplay(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                           std::function<void(StatusLine&)> showHtmlPage)
    : m_state(state), m_options(options), m_view(view), m_text1(&view.text1()), m_paths(paths),
      m_showHtmlPage(std::move(showHtmlPage)) {}

QString VerseDisplay::scratchRtfPath() const {
    return Files::join(m_paths.programFolder, QStringLiteral("Tavelin.rtf"));
}

// Panel 1 and panel 2 are written on every call, even when Verse is empty and the text view is
// left as it was. A nonzero check value hands the whole page to the HTML window's function, which
// fills in the status line's marks. Otherwise the extension or verse kind picks plain text or RTF.
void VerseDisplay::DisplayCurrentTip() {
    StatusLine status;
    // This is only a starting value, which the plain and RTF branches overwrite. With
    // round-half-even a size of 10.5 becomes 10 and 11.5 becomes 12.
    status.zoom = static_cast<int>(roundHalfEven(m_text1->fontSize()));

    if (!m_state.Verse.isEmpty()) {
        if (m_view.checkValue() != 0) {
            m_showHtmlPage(status);
        } else {
            const QString ext = extensionName(m_state.Buch).toLower();
            // A fortune collection shows its sayings as plain text, line breaks kept.
            if (ext == QLatin1String("txt") || verseKindOf(m_state.Buch) == VerseKind::Fortune) {
                status.kindLabel = QStringLiteral(" Nur-Text");
                // An index missing from Verse leaves the previous text standing; the next check
                // puts "Leere Zeile" there only if the view is empty.
                if (m_state.Verse.contains(m_state.Versindex)) {
                    QString verse = m_state.Verse.at(m_state.Versindex);
                    if (verse.size() > LongestShownText)
                        verse = verse.left(LongestShownText) + QStringLiteral(" […]");
                    m_text1->setText(verse);
                }
                if (m_text1->text().isEmpty()) m_text1->setText(QStringLiteral("Leere Zeile"));
                // For plain text the status line shows the stored point size, not the view's own
                // size.
                status.zoom = static_cast<int>(m_options.readWhole(Setting::NurTextSchriftgröße));
            } else if (ext == QLatin1String("rtf")) {
                status.kindLabel = QStringLiteral(" Text");
                m_text1->setTextRtf(QString());
                QString s = m_state.Verse.at(m_state.Versindex);
                const int p = static_cast<int>(m_options.readWhole(Setting::RtfSchriftgrößePlus));
                // An offset of 0 skips shiftFontSizes, so the verse's RTF goes to the view
                // unchanged.
                if (p != 0) s = shiftFontSizes(s, p);
                m_text1->setTextRtf(s);
                // Each RTF verse shown overwrites the same Tavelin.rtf in the program folder.
                m_text1->saveFile(scratchRtfPath(), RichTextView::Rtf);
                // For RTF the status line shows the stored plus-offset rather than a point size.
                status.zoom = p;
            }
        }
    }

    status.fileName = fileNameOf(m_state.Buch);
    status.fileMissing = !Files::fileExists(m_state.Buch);
    status.seconds = m_options.read(Setting::Sekunden);
    status.startFile = m_options.read(Setting::StartdateiEinAus) > 0;
    status.direction = m_options.read(Setting::NächsterVers);
    m_view.setPanel1(statusPanel1(status));
    m_view.setPanel1Tip(m_state.Buch);
    // If both conditions hold, "Vers des Tages" wins because it is written last. If neither holds,
    // panel 2 keeps its old text.
    if (m_state.StartTipp == 0) m_view.setPanel2(QStringLiteral("QuickTipp"));
    if (m_state.TagesversAufSchirm) m_view.setPanel2(QStringLiteral("Vers des Tages"));
}
