// Reading the current verse file into the verse list: the frame of every read, the
// read step with its cancel, and the plain-text and RTF readings in both modes.
#include <QFile>
#include <QFileInfo>

#include "app/FrmTip.h"
#include "app/Sections.h"
#include "platform/Encoding.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "platform/SettingsStore.h"
#include "verses/LineReader.h"
#include "verses/VerseText.h"

QString FrmTip::scratchRtfPath() const {
    return Files::join(m_services.paths.programFolder, QStringLiteral("Tavelin.rtf"));
}

void FrmTip::LoadTips() {
    setBusy(true);
    m_statusBar->setPanel1(QStringLiteral(" Einlesen...  [Esc = Abbrechen]"));
    m_statusBar->setPanel2(QStringLiteral("einlesen..."));
    m_state.Verse.clear();

    ++m_readDepth;
    bool completed = true;
    bool unreadable = false;
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text:
        completed = readPlainText(unreadable);
        break;
    case VerseKind::Rtf:
        completed = readRtf();
        break;
    case VerseKind::Html: // read by the HTML reader once it exists
    case VerseKind::None:
        break;
    }
    --m_readDepth;

    if (completed) {
        Zufallsvers();
        if (unreadable) {
            // Say why nothing is shown rather than leaving the old verse standing.
            m_text1->setText(QStringLiteral("Nicht lesbar:\r\n") + m_state.Buch +
                             QStringLiteral("\r\n\r\nKeine Leseberechtigung?"));
        }
    }
    setBusy(false);
}

bool FrmTip::readStep(qsizetype count) {
    ++m_state.Zähler;
    m_state.SearchFlag = -1;
    if (m_state.Zähler > 50) {
        m_state.Zähler = 0;
        // The count of panel 2 reaches the screen here, when events run, and not at
        // every processing either (see StatusBar1::showCount).
        m_statusBar->showCount();
        m_services.events->processEvents();
        m_state.retval = 1;
    }
    if (m_state.SearchFlag == 0) {
        m_state.retval = 0;
        m_statusBar->setPanel2(QString::number(count));
        m_statusBar->setPanel1(QStringLiteral("Abgebrochen..."));
        setBusy(false);
        return false;
    }
    return true;
}

bool FrmTip::readPlainText(bool& unreadable) {
    m_text1->setFontName(QStringLiteral("arial"));
    if (const auto size = ReadingRules::strict(
            m_store.readText(Opt, QStringLiteral("Nur-Text Schriftgröße"), QStringLiteral("10"))))
        m_text1->setFontSize(*size);

    if (m_state.StartTipp == 0) {
        const VerseDraw draw = drawVerse(m_state.Buch, m_services.random->next());
        unreadable = !draw.opened;
        if (draw.empty) return true;
        m_state.Verse.append(draw.line);
        m_statusBar->setPanel2(QString::number(m_state.Verse.count()));
        return readStep(m_state.Verse.count());
    }

    // The whole file is read once; lines are only located here and decoded when shown.
    QFile file(m_state.Buch);
    if (!QFileInfo(m_state.Buch).isFile() || !file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return true;
    }
    auto bytes = std::make_shared<QByteArray>(file.readAll());
    file.close();
    const bool bom = Encoding::hasUtf8Bom(*bytes);
    const int buffer = m_state.Verse.addBuffer(bytes, bom || Encoding::isValidUtf8(*bytes));
    const qsizetype skip = bom ? 3 : 0;
    const bool completed = forEachLine(*bytes, [&](qsizetype start, qsizetype length) {
        if (start == 0 && skip > 0) start = skip, length -= skip;
        m_state.Verse.appendLine(buffer, start, length);
        m_statusBar->setCount(m_state.Verse.count());
        return readStep(m_state.Verse.count());
    });
    if (completed) m_statusBar->setPanel2(QString::number(m_state.Verse.count()));
    return completed;
}

bool FrmTip::readRtf() {
    setText1Visible(false);
    bool loaded = false;
    if (m_state.StartTipp == 0) {
        m_text1->setText(QString());
        LineFile file;
        QByteArray buffer;
        bool headerFound = false;
        if (file.open(m_state.Buch)) {
            const auto document = quickTippRtf(file, [this] { return m_services.random->next(); });
            headerFound = document.has_value();
            if (headerFound) buffer = *document;
        }
        if (headerFound) {
            // The scratch file is for other programs; the view is loaded from memory,
            // so a program folder that cannot be written still shows the verse.
            Files::writeFileAtomically(scratchRtfPath(), buffer);
            m_text1->setText(QString::fromLatin1(buffer));
            if (!readStep(m_state.Verse.count())) {
                file.close();
                setText1Visible(true);
                return false;
            }
        }
        file.close();
        m_store.write(Opt, QStringLiteral("Datei 1"), m_state.Buch);
        if (headerFound) {
            m_text1->setTextRtf(QString::fromLatin1(buffer));
            loaded = true;
        } else {
            loaded = m_text1->loadFile(scratchRtfPath(), RichTextView::Rtf);
        }
    } else {
        loaded = m_text1->loadFile(m_state.Buch, RichTextView::Rtf);
    }
    if (!loaded) m_text1->setText(QString());

    if (!splitRtfParagraphs()) {
        setText1Visible(true);
        return false;
    }
    m_store.write(Opt, QStringLiteral("Datei 2"), m_state.Buch);
    setText1Visible(true);
    return true;
}

bool FrmTip::splitRtfParagraphs() {
    // As many rounds as "\par" occurs in the document's RTF ("\pard" counts too);
    // each round takes the first paragraph left in the view as one entry.
    const qsizetype rounds = m_text1->textRtf().count(QStringLiteral("\\par"));
    qsizetype taken = 0;
    bool completed = true;
    for (qsizetype round = 0; round < rounds; ++round) {
        if (taken < m_text1->paragraphCount() && !m_text1->paragraphText(taken).isEmpty()) {
            m_state.Verse.append(m_text1->paragraphRtf(taken));
            ++taken;
        }
        m_statusBar->setCount(m_state.Verse.count());
        if (!readStep(m_state.Verse.count())) {
            completed = false;
            break;
        }
    }
    m_text1->removeLeadingParagraphs(taken);
    if (completed) m_statusBar->setPanel2(QString::number(m_state.Verse.count()));
    return completed;
}
