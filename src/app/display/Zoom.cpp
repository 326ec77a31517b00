// Text smaller, larger and standard, each kind of file with its own setting.
#include "app/FrmTip.h"
#include "app/Sections.h"
#include "platform/RichTextView.h"
#include "platform/SettingsStore.h"
#include "text/VerseText.h"

namespace {
const QString PlainSize = QStringLiteral("Nur-Text Schriftgröße");
const QString RtfPlus = QStringLiteral("RTF-Text SchriftgrößePlus");
const QString HtmlPlus = QStringLiteral("HTML-Text SchriftgrößePlus");
} // namespace

void FrmTip::zoom(int d) {
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text: {
        if (const auto size = ReadingRules::strict(m_store.readText(Opt, PlainSize, "10")))
            m_text1->setFontSize(*size);
        // A size the view refuses leaves the old one, which is saved again.
        m_text1->setFontSize(static_cast<double>(roundHalfEven(m_text1->fontSize() + d)));
        m_store.write(Opt, PlainSize, QString::number(roundHalfEven(m_text1->fontSize())));
        break;
    }
    case VerseKind::Rtf: {
        const int q = m_store.readStrictInt16(Opt, RtfPlus, 0).value_or(0) + d;
        m_store.write(Opt, RtfPlus, QString::number(q));
        break;
    }
    case VerseKind::Html: {
        int q = m_store.readStrictInt16(Opt, HtmlPlus, 0).value_or(0) + d;
        if (q < -2) q = -2;
        m_store.write(Opt, HtmlPlus, QString::number(q));
        break;
    }
    case VerseKind::None:
        break;
    }
    DisplayCurrentTip();
}

void FrmTip::mnuTextStandard_Click() {
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text:
        m_store.write(Opt, PlainSize, QStringLiteral("10"));
        m_text1->setFontSize(10);
        break;
    case VerseKind::Rtf:
        m_store.write(Opt, RtfPlus, QStringLiteral("0"));
        DisplayCurrentTip();
        break;
    case VerseKind::Html:
        m_store.write(Opt, HtmlPlus, QStringLiteral("0"));
        DisplayCurrentTip();
        break;
    case VerseKind::None:
        break;
    }
}
