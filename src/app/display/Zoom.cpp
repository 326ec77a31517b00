// Text smaller, larger and standard, each kind of file with its own setting.
#include "app/Options.h"
#include "app/display/VerseDisplay.h"
#include "platform/RichTextView.h"
#include "text/VerseText.h"

namespace {
// Each kind of file has one setting, and these names refer to it in both methods below.
const StrictSetting& PlainSize = Setting::NurTextSchriftgröße;
const StrictSetting& RtfPlus = Setting::RtfSchriftgrößePlus;
const StrictSetting& HtmlPlus = Setting::HtmlSchriftgrößePlus;
} // namespace

// Plain text and fortunes change the view's font size directly. RTF and HTML only store an offset
// that DisplayCurrentTip applies when it redraws, which happens for every kind.
void VerseDisplay::zoom(int d) {
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text:
    case VerseKind::Fortune: {
        // The stored size is put into the view first, so the step starts from it. For example, a
        // stored 10 with d = +1 gives 11, which is shown and saved.
        if (const auto size = m_options.read(PlainSize)) m_text1->setFontSize(*size);
        // A size the view refuses leaves the old one, which is saved again.
        m_text1->setFontSize(static_cast<double>(roundHalfEven(m_text1->fontSize() + d)));
        m_options.write(PlainSize, QString::number(roundHalfEven(m_text1->fontSize())));
        break;
    }
    case VerseKind::Rtf: {
        // A missing offset counts as 0. RTF has no bound here, so repeated steps keep counting up
        // or down.
        const int q = m_options.readInt16(RtfPlus).value_or(0) + d;
        m_options.write(RtfPlus, QString::number(q));
        break;
    }
    case VerseKind::Html: {
        int q = m_options.readInt16(HtmlPlus).value_or(0) + d;
        // The HTML offset stops at -2: from -2, a step of -1 still writes -2.
        if (q < -2) q = -2;
        m_options.write(HtmlPlus, QString::number(q));
        break;
    }
    case VerseKind::None:
        break;
    }
    DisplayCurrentTip();
}

// Plain text goes back to size 10 in the view without a redraw. RTF and HTML reset their offset to
// 0 and redraw.
void VerseDisplay::mnuTextStandard_Click() {
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text:
    case VerseKind::Fortune:
        m_options.write(PlainSize, QStringLiteral("10"));
        m_text1->setFontSize(10);
        break;
    case VerseKind::Rtf:
        m_options.write(RtfPlus, QStringLiteral("0"));
        DisplayCurrentTip();
        break;
    case VerseKind::Html:
        m_options.write(HtmlPlus, QStringLiteral("0"));
        DisplayCurrentTip();
        break;
    case VerseKind::None:
        break;
    }
}
