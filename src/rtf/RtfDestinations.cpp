// The destinations that are finished when their group closes: a font table entry, a
// colour table entry, a picture, an old-style list label.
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
    addText(label);
    addChar('\t');
    pnLabelInBlock_ = true;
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
    cachedKey_.reset();
}

void Parser::commitColor() {
    if (int(colors_.size()) < limits_.maxColors) {
        if (red_ < 0 && green_ < 0 && blue_ < 0)
            colors_.emplace_back(); // "auto": the text's default colour
        else
            colors_.emplace_back(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0));
    }
    red_ = green_ = blue_ = -1;
    cachedKey_.reset();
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
