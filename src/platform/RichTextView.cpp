#include "RichTextView.h"

#include "rtf/RtfCodePage.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// The view's plain text knows a line break inside a paragraph as VT, as the
// Windows control did; the document holds it as U+2028.
constexpr char16_t LineBreak = 0x2028;
constexpr char16_t VerticalTab = 0x0B;

QString withVerticalTabs(QString s) {
    s.replace(QChar(LineBreak), QChar(VerticalTab));
    return s;
}

// RTF travels in QStrings whose characters stand for bytes; a character beyond a byte
// can only have come from elsewhere, and goes in as the \u escape that means it.
QByteArray rtfBytes(const QString& rtf) {
    QByteArray out;
    out.reserve(rtf.size());
    for (QChar c : rtf) {
        if (c.unicode() <= 0xFF)
            out.append(char(c.unicode()));
        else
            out.append("\\u" + QByteArray::number(int(qint16(c.unicode()))) + '?');
    }
    return out;
}

// Removes the cursor's selection. When it spans paragraph ends, the paragraph that
// remains ends with the last paragraph's end, so it takes that paragraph's format and
// mark format; Qt would keep the mark format of the first, which changes how an empty
// paragraph that moves to the front is written.
void removeSelection(QTextCursor& c) {
    const QTextDocument* doc = c.document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    if (first == last) {
        c.removeSelectedText();
        return;
    }
    const QTextBlockFormat format = last.blockFormat();
    const QTextCharFormat mark = last.charFormat();
    c.removeSelectedText();
    c.setBlockFormat(format);
    c.setBlockCharFormat(mark);
}

} // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent) {
    // Verse files are loaded and cut apart thousands of times per session; an undo
    // history would keep every removed paragraph alive.
    document()->setUndoRedoEnabled(false);
    setUndoRedoEnabled(false);
}

QString RichTextView::text() const {
    const QTextDocument* doc = content();
    QString out;
    out.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin()) out += QStringLiteral("\r\n");
        out += b.text();
    }
    return withVerticalTabs(out);
}

void RichTextView::setText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    s.replace(QChar(VerticalTab), QChar(LineBreak));
    // Frame markers and object characters would change the document's structure.
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC) c = QChar::ReplacementCharacter;
    }
    dropPending();
    QTextDocument* doc = document();
    doc->clear();
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font().family()});
    format.setFontPointSize(font().pointSizeF());
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(format);
    cursor.insertText(s, format);
    cursor.endEditBlock();
    setCurrentCharFormat(format);
    moveCursor(QTextCursor::Start);
}

QString RichTextView::textRtf() const {
    return QString::fromLatin1(rtf::write(*content()));
}

void RichTextView::setTextRtf(const QString& rtf) {
    if (rtf.isEmpty()) {
        dropPending();
        document()->clear();
        return;
    }
    if (!readDetached(rtfBytes(rtf))) setText(rtf); // what is not RTF shows as the text it is
}

bool RichTextView::readDetached(QByteArrayView bytes) {
    // Read into a document of its own and hand that to the view: read into the view's
    // own document, every insertion would be laid out at once, which costs more than
    // the reading itself for a large file.
    // A hidden view (a verse file being read and cut apart) keeps the document aside
    // until it is shown, so that no part of it is laid out in between.
    auto* doc = new QTextDocument(this);
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(document()->defaultFont());
    if (rtf::read(bytes, doc) == rtf::ReadStatus::NotRtf) {
        delete doc;
        return false;
    }
    dropPending();
    m_pending = doc;
    if (isVisible()) attachPending();
    return true;
}

QTextDocument* RichTextView::content() const {
    return m_pending ? m_pending : document();
}

void RichTextView::attachPending() {
    if (!m_pending) return;
    QTextDocument* doc = m_pending;
    m_pending = nullptr;
    setDocument(doc); // the old document is the view's child and goes with it
}

void RichTextView::dropPending() {
    delete m_pending;
    m_pending = nullptr;
}

void RichTextView::showEvent(QShowEvent* event) {
    attachPending();
    QTextEdit::showEvent(event);
}

int RichTextView::toDocumentPosition(qint64 plain) const {
    const QTextDocument* doc = document();
    // Block b starts at plain position position(b) + b: every earlier paragraph end
    // counts one character more in plain text (CR LF) than in the document.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + qint64(mid) <= plain)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const qint64 offset = std::max<qint64>(plain - (b.position() + qint64(lo)), 0);
    const int textLength = b.length() - 1;
    // Beyond the text lies CR, then LF: both fall on the paragraph end.
    return b.position() + int(std::min<qint64>(offset, textLength));
}

qint64 RichTextView::toPlainPosition(int position) const {
    return position + qint64(document()->findBlock(position).blockNumber());
}

qint64 RichTextView::plainLength() const {
    const QTextDocument* doc = document();
    return qint64(doc->characterCount() - 1) + doc->blockCount() - 1;
}

qint64 RichTextView::selStart() const {
    const_cast<RichTextView*>(this)->attachPending();
    return toPlainPosition(textCursor().selectionStart());
}

qint64 RichTextView::selLength() const {
    const_cast<RichTextView*>(this)->attachPending();
    const QTextCursor c = textCursor();
    return toPlainPosition(c.selectionEnd()) - toPlainPosition(c.selectionStart());
}

void RichTextView::setSelStart(qint64 start) {
    attachPending();
    QTextCursor c = textCursor();
    c.setPosition(toDocumentPosition(std::clamp<qint64>(start, 0, plainLength())));
    setTextCursor(c);
}

void RichTextView::setSelLength(qint64 length) {
    attachPending();
    QTextCursor c = textCursor();
    const qint64 start = toPlainPosition(c.selectionStart());
    const qint64 end = std::clamp<qint64>(start + length, 0, plainLength());
    c.setPosition(toDocumentPosition(std::min(start, end)));
    c.setPosition(toDocumentPosition(std::max(start, end)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextView::selText() const {
    const_cast<RichTextView*>(this)->attachPending();
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return withVerticalTabs(s);
}

QString RichTextView::selRtf() const {
    const_cast<RichTextView*>(this)->attachPending();
    const QTextCursor c = textCursor();
    return QString::fromLatin1(rtf::write(*document(), c.selectionStart(), c.selectionEnd()));
}

void RichTextView::setSelRtf(const QString& rtf) {
    attachPending();
    QTextCursor c = textCursor();
    c.beginEditBlock();
    removeSelection(c);
    if (!rtf.isEmpty() && rtf::insert(rtfBytes(rtf), c) == rtf::ReadStatus::NotRtf)
        c.insertText(rtf);
    c.endEditBlock();
    setTextCursor(c);
}

bool RichTextView::loadFile(const QString& path, int kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (kind == Rtf && readDetached(bytes)) return true;
    // Plain 8-bit text, and an "RTF" file that is none, shows as Windows-1252 text.
    setText(rtf::decodeCodePage(bytes, 1252));
    return true;
}

bool RichTextView::saveFile(const QString& path, int kind) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes =
        kind == PlainText ? rtf::toWindows1252(text()) : rtf::write(*content());
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

qsizetype RichTextView::paragraphCount() const {
    return content()->blockCount();
}

QString RichTextView::paragraphText(qsizetype index) const {
    const QTextBlock b = content()->findBlockByNumber(int(index));
    if (!b.isValid()) return {};
    QString s = withVerticalTabs(b.text());
    if (b.next().isValid()) s += QStringLiteral("\r\n");
    return s;
}

namespace {
QString paragraphRtfOf(const QTextDocument& doc, qsizetype index) {
    const QTextBlock b = doc.findBlockByNumber(int(index));
    if (!b.isValid()) return {};
    const int end = b.next().isValid() ? b.next().position() : -1;
    return QString::fromLatin1(rtf::write(doc, b.position(), end));
}
} // namespace

QString RichTextView::paragraphRtf(qsizetype index) const {
    return paragraphRtfOf(*content(), index);
}

QString ParagraphEntries::entry(qsizetype index) const {
    if (m_writtenOut) {
        return index >= 0 && size_t(index) < m_written.size() ? m_written[size_t(index)]
                                                              : QString();
    }
    // A document taken away from under the entries (never while a file is split) leaves
    // them empty rather than dangling.
    return m_source ? paragraphRtfOf(*m_source, index) : QString();
}

qsizetype RichTextView::textRtfParCount() const {
    return rtf::countPar(*content());
}

std::shared_ptr<ParagraphEntries> RichTextView::paragraphEntries() const {
    return std::shared_ptr<ParagraphEntries>(new ParagraphEntries(content()));
}

void RichTextView::removeLeadingParagraphs(qsizetype count, ParagraphEntries& entries) {
    QTextDocument* doc = content();
    const QTextBlock last = doc->lastBlock();
    const bool allButEmptyLast = count == doc->blockCount() - 1 && last.length() == 1;
    if (m_pending && entries.m_source == doc && count > 0 &&
        (count == doc->blockCount() || allButEmptyLast)) {
        // What the removal would leave is one empty paragraph with the formats of the
        // last: a new document of just that takes the place of the whole, which goes
        // to the entries without a paragraph being written.
        auto* rest = new QTextDocument(this);
        rest->setUndoRedoEnabled(false);
        rest->setDefaultFont(doc->defaultFont());
        QTextCursor c(rest);
        c.setBlockFormat(last.blockFormat());
        c.setBlockCharFormat(last.charFormat());
        doc->setParent(nullptr);
        entries.m_owned.reset(doc);
        entries.m_source = doc;
        m_pending = rest;
        return;
    }
    if (entries.m_source == doc && !entries.m_owned) {
        entries.m_written.reserve(size_t(std::max<qsizetype>(count, 0)));
        for (qsizetype i = 0; i < count; ++i)
            entries.m_written.push_back(paragraphRtfOf(*doc, i));
        entries.m_writtenOut = true;
    }
    removeLeadingParagraphs(count);
}

void RichTextView::removeLeadingParagraphs(qsizetype count) {
    if (count <= 0) return;
    QTextDocument* doc = content();
    QTextCursor c(doc);
    const QTextBlock keep = doc->findBlockByNumber(int(std::min<qsizetype>(count, INT_MAX)));
    if (keep.isValid())
        c.setPosition(keep.position(), QTextCursor::KeepAnchor);
    else
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    removeSelection(c);
    c.endEditBlock();
}

QString RichTextView::fontName() const {
    return font().family();
}

void RichTextView::setFontName(const QString& name) {
    QFont f = font();
    f.setFamily(name);
    setFont(f);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    applyToAll(format);
}

double RichTextView::fontSize() const {
    return font().pointSizeF();
}

bool RichTextView::setFontSize(double points) {
    if (!(points >= MinFontSize && points <= MaxFontSize)) return false;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    QTextCharFormat format;
    format.setFontPointSize(points);
    applyToAll(format);
    return true;
}

void RichTextView::applyToAll(const QTextCharFormat& format) {
    // As in the Windows control, the font of the view is the font of all its text.
    QTextCursor c(content());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.mergeCharFormat(format);
    c.mergeBlockCharFormat(format);
    c.endEditBlock();
    mergeCurrentCharFormat(format);
}
