// The destinations that are finished when their group closes: a font table entry, a
// colour table entry, a picture, an old-style list label, a footnote's number; and the
// label a paragraph gets from its list.
#include "RtfParser.h"

#include "rtf/RtfCodePage.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <utility>

namespace rtf::reader {
namespace {

std::atomic<quint64> imageCounter{0};

QString numberText(int n, char16_t style) {
    if (style == 'd' || n <= 0) return QString::number(n);
    if (style == 'A' || style == 'a') {
        QString s; // A..Z, then AA, BB, ... as word processors count on
        const int repeat = (n - 1) / 26 + 1;
        s.fill(QChar(char16_t(style + (n - 1) % 26)), std::min(repeat, 64));
        return s;
    }
    static const std::pair<int, const char*> romans[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString s;
    for (const auto& [value, digits] : romans) {
        for (; n >= value; n -= value)
            s += QLatin1String(digits);
    }
    return style == 'i' ? s.toLower() : s;
}

// A note number in the style \ftnnchi asks for: *, †, ‡, §, then each doubled, and so on.
QString noteNumberText(int n, char16_t style) {
    if (style != '*') return numberText(n, style);
    static const char16_t marks[] = {u'*', u'\u2020', u'\u2021', u'\u00a7'};
    return QString(std::min((n - 1) / 4 + 1, 64), QChar(marks[(n - 1) % 4]));
}

// Ordinal numbers as the document's language writes them: "1." in German, "1st" in
// English and wherever else we do not know better.
QString ordinalText(int n, int language) {
    if ((language & 0x3ff) == 0x07) return QString::number(n) + u'.';
    const int tens = n % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (n % 10 == 1) suffix = "st";
        if (n % 10 == 2) suffix = "nd";
        if (n % 10 == 3) suffix = "rd";
    }
    return QString::number(n) + QLatin1String(suffix);
}

// A list level's number in its Word number format.
QString levelNumberText(int n, int nfc, int language) {
    switch (nfc) {
    case 1:
        return numberText(n, 'I');
    case 2:
        return numberText(n, 'i');
    case 3:
        return numberText(n, 'A');
    case 4:
        return numberText(n, 'a');
    case 5:
        return ordinalText(n, language);
    case 22:
        return n < 10 ? u'0' + QString::number(n) : QString::number(n);
    case 255:
        return {};
    default:
        return QString::number(n);
    }
}

} // namespace

void Parser::finishPn() {
    const PnLabel pn = std::move(pn_);
    pn_ = {};
    if (pn.kind == PnLabel::Numbered)
        pnNumber_ = pnPrevNumber_ > 0 ? pnPrevNumber_ + 1 : std::max(pn.start, 1);
    const State& st = top();
    if (pn.kind == PnLabel::None || listTextInBlock_ || pnLabelInBlock_ || st.dest != Dest::Text ||
        st.chr.hidden)
        return;
    CharState labelChr = st.chr;
    if (pn.font >= 0) labelChr.font = pn.font;
    const int cp = codePageOf(labelChr);
    QString label = decodeCodePage(pn.before, cp);
    if (pn.kind == PnLabel::Numbered) label += numberText(pnNumber_, pn.style);
    label += decodeCodePage(pn.after, cp);
    if (label.isEmpty()) return;
    flushRun();
    const int start = cursor_.position();
    addText(label);
    addChar('\t');
    flushRun();
    if (label_.start < 0) label_ = {start, cursor_.position()};
    pnLabelInBlock_ = true;
}

void Parser::finishNote() {
    // The number stands where the note does; the \chftn that writers put before it
    // shows nothing of its own, and a note without one is numbered all the same.
    const int n = noteIsEndnote_ ? endnoteStart_ + endnotes_++ : footnoteStart_ + footnotes_++;
    addText(noteNumberText(n, noteIsEndnote_ ? endnoteStyle_ : footnoteStyle_));
}

void Parser::finishListText() {
    flushRun();
    if (label_.start >= 0 && label_.end < 0) label_.end = cursor_.position();
}

// The label of a paragraph of a list of the list table, counting the list on; nothing
// when the paragraph is in no list the file defined.
std::optional<QString> Parser::listLabel(const ParaState& para) {
    if (para.ls <= 0) return std::nullopt;
    const auto override = listOfOverride_.constFind(para.ls);
    if (override == listOfOverride_.constEnd()) return std::nullopt;
    const auto index = listIndex_.constFind(*override);
    if (index == listIndex_.constEnd()) return std::nullopt;
    const ListDef* list = &lists_[*index];
    if (para.ilvl >= list->levels) return std::nullopt;
    // Lists that share a definition count on together, as LibreOffice counts them.
    std::array<int, ListLevels>& numbers = counters_[list->id];
    const ListLevel& level = list->level[para.ilvl];
    numbers[size_t(para.ilvl)] =
        numbers[size_t(para.ilvl)] > 0 ? numbers[size_t(para.ilvl)] + 1 : std::max(level.start, 1);
    for (int deeper = para.ilvl + 1; deeper < ListLevels; ++deeper)
        numbers[size_t(deeper)] = 0;
    if (level.nfc == 23) {
        // LibreOffice's text shows bullets by level, whatever character the file draws.
        static const char16_t bullets[] = {u'\u2022', u'\u25e6', u'\u25aa'};
        return QString(QChar(bullets[para.ilvl % 3]));
    }
    QString label;
    const qsizetype length = level.text.isEmpty() ? 0 : level.text.front().unicode();
    for (qsizetype i = 1; i <= length && i < level.text.size(); ++i) {
        const char16_t c = level.text.at(i).unicode();
        if (c >= ListLevels) {
            label += QChar(c);
            continue;
        }
        const int n = numbers[c] > 0 ? numbers[c] : std::max(list->level[c].start, 1);
        label += levelNumberText(n, list->level[c].nfc, docLanguage_);
    }
    return label;
}

// At the end of a paragraph: a paragraph of a list gets its list's label in place of
// the label text the file wrote for it.
void Parser::finishLabel() {
    const LabelRange own = label_;
    label_ = {};
    const std::optional<QString> label = listLabel(top().para);
    if (!label) return;
    flushRun();
    QTextCursor c(cursor_.document());
    if (own.start >= 0 && own.end > own.start) {
        c.setPosition(own.start);
        c.setPosition(own.end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // Like LibreOffice's view, a paragraph without text shows no label.
    if (label->isEmpty() || cursor_.position() <= blockStart_) return;
    c.setPosition(blockStart_);
    c.insertText(*label + u'\t', c.charFormat());
}

void Parser::commitFont() {
    PendingFont f = std::move(pendingFont_);
    pendingFont_ = {};
    if (f.number < 0 || fonts_.size() >= limits_.maxFonts) return;
    Font font;
    font.codePage = f.cpg > 0 ? f.cpg : (f.charset >= 0 ? codePageOfCharset(f.charset) : 0);
    const int nameCodePage = isSymbolCodePage(font.codePage) ? 1252 : font.codePage;
    font.name = decodeCodePage(f.name, nameCodePage != 0 ? nameCodePage : docCodePage_).trimmed();
    if (font.codePage == SymbolCodePage) font.codePage = symbolCodePageOfFont(font.name);
    fonts_.insert(f.number, font);
    formatCache_.clear();
}

void Parser::commitColor() {
    if (int(colors_.size()) < limits_.maxColors) {
        if (red_ < 0 && green_ < 0 && blue_ < 0)
            colors_.emplace_back(); // "auto": the text's default colour
        else
            colors_.emplace_back(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0));
    }
    red_ = green_ = blue_ = -1;
    formatCache_.clear();
}

QColor Parser::color(int index) const {
    if (index < 0 || index >= int(colors_.size())) return {};
    return colors_[size_t(index)];
}

void Parser::finishPicture() {
    Picture pic = std::move(picture_);
    picture_ = {};
    if (!pic.inText || pic.data.isEmpty()) return;
    if (pic.kind != Picture::Png && pic.kind != Picture::Jpeg) return;
    // The data decides, not the tag: the writer keeps the bytes and sniffs them the same way.
    const char* format = imageFormatOf(pic.data);
    if (!format) return;
    QBuffer buffer(&pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return;
    if (qint64(size.width()) * size.height() > limits_.maxImagePixels) return;
    const double w = pic.wGoal > 0 ? pic.wGoal / 15.0 : size.width();
    const double h = pic.hGoal > 0 ? pic.hGoal / 15.0 : size.height();
    // Within what a \picwgoal can say, so that a written picture reads back the same.
    const double maxPixels = MaxTwips / 15.0;
    const QString name = QStringLiteral("rtf-image:%1").arg(imageCounter.fetch_add(1));
    QTextDocument* doc = cursor_.document();
    doc->addResource(QTextDocument::ImageResource, QUrl(name), pic.data);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(std::clamp(w * pic.scaleX / 100.0, 1.0, maxPixels));
    image.setHeight(std::clamp(h * pic.scaleY / 100.0, 1.0, maxPixels));
    flushRun();
    cursor_.insertImage(image);
    blockHasText_ = true;
}

} // namespace rtf::reader
