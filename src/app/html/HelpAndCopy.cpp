#include "app/html/HelpAndCopy.h"

#include <QFile>

#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/Encoding.h"
#include "text/html/HelpText.h"
#include "text/html/HtmlPage.h"

HelpAndCopy::HelpAndCopy(IFrmTipView& view, const Paths& paths, IBrowserView& browser,
                         IClipboard& clipboard)
    : m_view(view), m_paths(paths), m_browser(browser), m_clipboard(clipboard) {}

QString HelpAndCopy::pagePath() const {
    return Files::join(m_paths.programFolder, html::productName() + QStringLiteral(".htm"));
}

void HelpAndCopy::mnuHilfe2_Click() {
    const QString h = Files::join(m_paths.programFolder, QStringLiteral("Hilfe.htm"));
    // From now on the copy command copies the help page, until a verse is shown again.
    if (Files::fileExists(h)) {
        QFile source(h);
        if (source.open(QIODevice::ReadOnly))
            Files::writeFileAtomically(pagePath(), source.readAll());
        m_view.setCheckValue(1);
        m_view.setPicture1Visible(false);
        m_view.setBrowserVisible(true);
        m_browser.navigate(h);
        m_view.setPanel1(h);
        return;
    }
    m_view.setCheckValue(0);
    m_view.setPicture1Visible(true);
    m_view.setBrowserVisible(false);
    RichTextView& text1 = m_view.text1();
    text1.setFontSize(12);
    text1.setText(html::builtInHelpText(h));
    m_view.setPanel1(html::helpNotFoundStatus(h));
}

void HelpAndCopy::mnuKopieren_Click() {
    RichTextView& text1 = m_view.text1();
    if (m_view.visible(Control::WebBrowser1)) {
        // The page's source as plain text; the page is read by its own encoding, so the
        // clipboard gets its characters, not its bytes.
        QFile page(pagePath());
        if (page.open(QIODevice::ReadOnly)) text1.setText(Encoding::decodeText(page.readAll()));
        text1.setSelStart(0);
        text1.setSelLength(text1.text().size());
        m_clipboard.setText(text1.text());
        return;
    }
    text1.setSelStart(0);
    text1.setSelLength(text1.text().size());
    m_clipboard.setRtf(text1.textRtf());
}
