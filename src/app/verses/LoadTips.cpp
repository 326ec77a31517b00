// Reading the current verse file into the verse list: the frame of every read, the
// read step with its cancel, and the plain-text and RTF readings in both modes.
#include <QFile>
#include <QFileInfo>

#include "app/Options.h"
#include "app/navigation/Navigation.h"
#include "app/verses/QuickTippDraws.h"
#include "app/verses/Reading.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/Encoding.h"
#include "text/Fortune.h"
#include "text/LineReader.h"
#include "text/VerseText.h"

QString Reading::scratchRtfPath() const {
    return Files::join(m_services.paths.programFolder, QStringLiteral("Tavelin.rtf"));
}

void Reading::LoadTips() {
    m_view.setBusy(true);
    m_view.setPanel1(QStringLiteral(" Einlesen...  [Esc = Abbrechen]"));
    m_view.setPanel2(QStringLiteral("einlesen..."));
    m_state.Verse.clear();
    m_state.TagesversAufSchirm = false;

    m_commands.beginRead();
    bool completed = true;
    bool unreadable = false;
    switch (verseKindOf(m_state.Buch)) {
    case VerseKind::Text:
        completed = readPlainText(unreadable);
        break;
    case VerseKind::Rtf:
        completed = readRtf();
        break;
    case VerseKind::Html:
        completed = readHtml();
        break;
    case VerseKind::Fortune:
        completed = readFortune(unreadable);
        break;
    case VerseKind::None:
        break;
    }
    m_commands.endRead();

    if (completed) {
        m_navigation.Zufallsvers();
        if (unreadable) {
            // Say why nothing is shown rather than leaving the old verse standing.
            m_text1->setText(QStringLiteral("Nicht lesbar:\r\n") + m_state.Buch +
                             QStringLiteral("\r\n\r\nKeine Leseberechtigung?"));
        }
    }
    m_view.setBusy(false);
}

bool Reading::readStep(qsizetype count) {
    ++m_state.Zähler;
    m_state.SearchFlag = -1;
    if (m_state.Zähler > 50) {
        m_state.Zähler = 0;
        // The count of panel 2 reaches the screen here, when events run, and not at
        // every processing either (see IFrmTipView::showPanel2Count).
        m_view.showPanel2Count();
        m_services.events->processEvents();
        m_state.retval = 1;
    }
    if (m_state.SearchFlag == 0) {
        reportCancel(count);
        return false;
    }
    return true;
}

DrawHooks Reading::drawHooks() {
    DrawHooks hooks;
    hooks.random = [this] { return m_services.random->next(); };
    hooks.choose = m_navigation.chooser();
    hooks.lineStep = [this] { return readStep(m_state.Verse.count()); };
    // The verses found so far are the progress of an index being built.
    hooks.indexStep = [this](quint64 verses) {
        const auto count = static_cast<qsizetype>(verses);
        m_view.setPanel2Count(count);
        return readStep(count);
    };
    return hooks;
}

void Reading::reportCancel(qsizetype count) {
    m_state.retval = 0;
    m_view.setPanel2(QString::number(count));
    m_view.setPanel1(QStringLiteral("Abgebrochen..."));
    m_view.setBusy(false);
}

bool Reading::readPlainText(bool& unreadable) {
    m_text1->setFontName(QStringLiteral("arial"));
    if (const auto size = m_options.read(Setting::NurTextSchriftgröße)) m_text1->setFontSize(*size);

    if (m_state.StartTipp == 0 &&
        m_options.read(Setting::JederVersEinmal) + m_options.read(Setting::VersDesTages) > 0) {
        // A chosen verse comes from the verse index: every line that is a verse alike.
        const TextQuickTipp draw = drawTextVerse(m_state.Buch, m_indexes, drawHooks());
        if (draw.cancelled) return false;
        unreadable = !QFileInfo(m_state.Buch).isReadable();
        if (!draw.line) return true;
        m_state.Verse.append(*draw.line);
        m_view.setPanel2(QString::number(m_state.Verse.count()));
        return readStep(m_state.Verse.count());
    }
    if (m_state.StartTipp == 0) {
        const VerseDraw draw = drawVerse(m_state.Buch, m_services.random->next());
        unreadable = !draw.opened;
        if (draw.empty) return true;
        m_state.Verse.append(draw.line);
        m_view.setPanel2(QString::number(m_state.Verse.count()));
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
        m_view.setPanel2Count(m_state.Verse.count());
        return readStep(m_state.Verse.count());
    });
    if (completed) m_view.setPanel2(QString::number(m_state.Verse.count()));
    return completed;
}

bool Reading::readRtf() {
    m_view.setText1Visible(false);
    bool loaded = false;
    if (m_state.StartTipp == 0) {
        m_text1->setText(QString());
        const RtfQuickTipp draw = drawRtfVerse(m_state.Buch, m_indexes, drawHooks());
        if (draw.cancelled) {
            m_view.setText1Visible(true);
            return false;
        }
        const bool headerFound = draw.document.has_value();
        const QByteArray buffer = draw.document.value_or(QByteArray());
        if (headerFound) {
            // The scratch file is for other programs; the view is loaded from memory,
            // so a program folder that cannot be written still shows the verse.
            Files::writeFileAtomically(scratchRtfPath(), buffer);
            m_text1->setText(QString::fromLatin1(buffer));
            if (!readStep(m_state.Verse.count())) {
                m_view.setText1Visible(true);
                return false;
            }
        }
        m_options.write(Setting::Datei(1), m_state.Buch);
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
        m_view.setText1Visible(true);
        return false;
    }
    m_options.write(Setting::Datei(2), m_state.Buch);
    m_view.setText1Visible(true);
    return true;
}

bool Reading::splitRtfParagraphs() {
    // As many rounds as "\par" occurs in the document's RTF ("\pard" counts too);
    // each round takes the first paragraph left in the view as one entry. An entry's
    // RTF document is written when the entry is used.
    const qsizetype rounds = m_text1->textRtfParCount();
    const std::shared_ptr<ParagraphEntries> entries = m_text1->paragraphEntries();
    const int maker = m_state.Verse.addMaker(entries);
    const qsizetype paragraphs = m_text1->paragraphCount();
    qsizetype taken = 0;
    bool completed = true;
    for (qsizetype round = 0; round < rounds; ++round) {
        if (taken < paragraphs && !m_text1->paragraphText(taken).isEmpty()) {
            m_state.Verse.appendMade(maker, taken);
            ++taken;
        }
        m_view.setPanel2Count(m_state.Verse.count());
        if (!readStep(m_state.Verse.count())) {
            completed = false;
            break;
        }
    }
    m_text1->removeLeadingParagraphs(taken, *entries);
    if (completed) m_view.setPanel2(QString::number(m_state.Verse.count()));
    return completed;
}

bool Reading::readFortune(bool& unreadable) {
    m_text1->setFontName(QStringLiteral("arial"));
    if (const auto size = m_options.read(Setting::NurTextSchriftgröße)) m_text1->setFontSize(*size);
    if (!QFileInfo(m_state.Buch).isFile() || !QFileInfo(m_state.Buch).isReadable()) {
        unreadable = true;
        return true;
    }

    if (m_state.StartTipp == 0) {
        const FortuneQuickTipp draw = drawFortuneEntry(m_state.Buch, m_indexes, drawHooks());
        if (draw.cancelled) return false;
        if (!draw.entry) return true;
        m_state.Verse.append(*draw.entry);
        m_view.setPanel2(QString::number(m_state.Verse.count()));
        return readStep(m_state.Verse.count());
    }

    QFile file(m_state.Buch);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return true;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    for (const fortune::Span& span : fortune::entrySpans(bytes)) {
        m_state.Verse.append(
            fortune::entryText(QByteArrayView(bytes).sliced(span.start, span.end - span.start)));
        m_view.setPanel2Count(m_state.Verse.count());
        if (!readStep(m_state.Verse.count())) return false;
    }
    m_view.setPanel2(QString::number(m_state.Verse.count()));
    return true;
}
