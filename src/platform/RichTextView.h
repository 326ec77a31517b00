#pragma once
// The rich-text view Text1: a QTextEdit with the members the verse procedures use.
//
// Plain-text positions (SelStart, SelLength) count every paragraph end as two
// characters, CR LF, exactly as text() reports it; the view maps them onto the
// document's own positions. RTF is carried in QStrings whose characters up to
// U+00FF stand for bytes (what QString::fromLatin1 gives for a file's bytes).
#include <QByteArrayView>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <memory>
#include <vector>

#include "text/VerseList.h"

// The paragraphs of a split verse file as entries, each written as its standalone RTF
// document when used: entry(i) is what RichTextView::paragraphRtf(i) gave when the
// entries were made, for as long as they live.
class ParagraphEntries final : public EntryMaker {
  public:
    QString entry(qsizetype index) const override;

  private:
    friend class RichTextView;
    explicit ParagraphEntries(QTextDocument* source) : m_source(source) {}
    QPointer<QTextDocument> m_source;       // the view's document, until handed over
    std::shared_ptr<QTextDocument> m_owned; // the document once it left the view
    std::vector<QString> m_written;         // the entries written out instead
    bool m_writtenOut = false;
};

class RichTextView : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichTextView(QWidget* parent = nullptr);

    enum FileKind { Rtf = 0, PlainText = 1 };

    // Text get/put: paragraphs joined by CR LF. A put splits at CR LF, CR or LF and
    // gives the text the view's current font.
    QString text() const;
    void setText(const QString& text);

    // TextRTF get/put: a complete RTF document of the whole content.
    QString textRtf() const;
    void setTextRtf(const QString& rtf);

    // Selection in plain-text positions (CR LF counted as two characters).
    qint64 selStart() const;
    qint64 selLength() const;
    void setSelStart(qint64 start);
    void setSelLength(qint64 length);
    QString selText() const;
    QString selRtf() const;             // a complete RTF document of just the selection
    void setSelRtf(const QString& rtf); // the empty text deletes the selection

    // LoadFile/SaveFile: kind 0 RTF, kind 1 plain 8-bit text (Windows-1252).
    bool loadFile(const QString& path, int kind = Rtf);
    bool saveFile(const QString& path, int kind = Rtf) const;

    // The paragraph split of a loaded verse file, without rebuilding the document once
    // per paragraph: paragraphRtf(i) equals selRtf() of a selection from the start of
    // paragraph i through its CR LF (the last paragraph: to the end), and
    // paragraphText(i) that selection's selText(). removeLeadingParagraphs(k) deletes
    // paragraphs 0 .. k-1 with their ends, as k such selections put to "" would.
    qsizetype paragraphCount() const;
    QString paragraphText(qsizetype index) const;
    QString paragraphRtf(qsizetype index) const;
    void removeLeadingParagraphs(qsizetype count);
    // textRtf().count("\\par"), without writing the document out.
    qsizetype textRtfParCount() const;
    // Entries of the paragraphs as they are now; valid until the content changes,
    // unless handed over by removeLeadingParagraphs(count, entries): that removes as
    // removeLeadingParagraphs(count) does, and leaves paragraphs 0 .. count-1 with the
    // entries. A hidden view gives them its document, keeping only the paragraph that
    // remains; otherwise they are written out first.
    std::shared_ptr<ParagraphEntries> paragraphEntries() const;
    void removeLeadingParagraphs(qsizetype count, ParagraphEntries& entries);

    QString fontName() const;
    void setFontName(const QString& name);
    double fontSize() const;
    bool setFontSize(double points); // false (size unchanged) outside the accepted range

    static constexpr double MinFontSize = 1.0;
    static constexpr double MaxFontSize = 1638.0;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool readDetached(QByteArrayView rtf);
    QTextDocument* content() const; // what the view holds, shown or not yet
    void attachPending();
    void dropPending();
    QTextDocument* m_pending = nullptr;
    int toDocumentPosition(qint64 plain) const;
    qint64 toPlainPosition(int position) const;
    qint64 plainLength() const;
    void applyToAll(const QTextCharFormat& format);
};
