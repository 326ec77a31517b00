// Text into the document: bytes decoded in the code page of their font, characters
// gathered into runs of one format, paragraphs with their block format.
#include "RtfParser.h"

#include "rtf/RtfCodePage.h"

#include <QStringList>
#include <QTextCursor>

namespace rtf::reader {

void Parser::addText(QStringView text) {
    for (QChar c : text)
        addChar(c.unicode());
}

int Parser::codePageOf(const CharState& chr) const {
    const auto it = fonts_.constFind(chr.font >= 0 ? chr.font : deff_);
    if (it != fonts_.constEnd() && it->codePage != 0) return it->codePage;
    return docCodePage_;
}

void Parser::byte(char b) {
    bytes(&b, &b + 1);
}

void Parser::bytes(const char* s, const char* e) {
    const CharState& chr = top().chr;
    if (!(chr == runChar_)) {
        flushRun();
        runChar_ = chr;
    }
    const int cp = codePageOf(chr);
    if (cp != bytesCodePage_) {
        flushBytes();
        bytesCodePage_ = cp;
    }
    bytes_.append(s, e - s);
}

void Parser::addChar(char32_t ch) {
    // QTextCursor::insertText would turn these into block or frame boundaries.
    if (ch < 0x20 && ch != '\t') return;
    if (ch == 0x2029) {
        paragraph();
        return;
    }
    if (ch == 0xFDD0 || ch == 0xFDD1 || ch == 0xFFFC) ch = 0xFFFD;
    const CharState& chr = top().chr;
    if (ch >= 0xF020 && ch <= 0xF0FF) {
        // A symbol font's glyph written as \u, the way Windows numbers it.
        const int cp = codePageOf(chr);
        if (isSymbolCodePage(cp)) ch = symbolChar(cp, uchar(ch - 0xF000));
    }
    if (!(chr == runChar_)) {
        flushRun();
        runChar_ = chr;
    }
    flushBytes();
    run_.append(QChar(char16_t(ch)));
}

void Parser::flushBytes() {
    if (bytes_.isEmpty()) return;
    const qsizetype at = run_.size();
    run_.resize(at + bytes_.size());
    QChar* out = run_.data() + at;
    // Windows-1252, nearly every RTF file's code page, one byte to one character.
    if (const char16_t* table = singleByteTable(bytesCodePage_)) {
        for (const char b : std::as_const(bytes_)) {
            const char16_t u = table[uchar(b)];
            if (u < 0x20 && u != '\t') continue;
            *out++ = u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC
                         ? QChar::ReplacementCharacter
                         : QChar(u);
        }
        run_.resize(out - run_.constData());
        bytes_.clear();
        return;
    }
    run_.resize(at);
    const QString decoded = decodeCodePage(bytes_, bytesCodePage_);
    bytes_.clear();
    run_.reserve(run_.size() + decoded.size());
    for (QChar c : decoded) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t') continue;
        if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            run_.append(QChar::ReplacementCharacter);
        else
            run_.append(c);
    }
}

void Parser::flushRun() {
    flushBytes();
    if (run_.isEmpty()) return;
    // A lone surrogate (a broken \u pair) would confuse every later consumer of the text.
    for (qsizetype i = 0; i < run_.size(); ++i) {
        const QChar c = run_.at(i);
        if (c.isHighSurrogate() && i + 1 < run_.size() && run_.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            run_[i] = QChar::ReplacementCharacter;
        }
    }
    cursor_.insertText(run_, charFormat(runChar_));
    run_.clear();
    blockHasText_ = true;
}

void Parser::paragraph() {
    flushRun();
    finishLabel();
    const State& st = top();
    if (blockPara_ != st.para) cursor_.setBlockFormat(blockFormat(st.para));
    const QTextCharFormat chr = charFormat(st.chr);
    // The paragraph mark takes the character format in force at \par; only an empty
    // paragraph shows it (as its height), so only there is it worth an edit.
    if (!blockHasText_) cursor_.setBlockCharFormat(chr);
    blockHasText_ = false;
    cursor_.insertBlock(blockFormat(st.para), chr);
    blockPara_ = st.para;
    blockStart_ = cursor_.position();
    insertedBlock_ = true;
    listTextInBlock_ = false;
    pnLabelInBlock_ = false;
    pnPrevNumber_ = pnNumber_;
    pnNumber_ = 0;
}

QTextCharFormat Parser::charFormat(const CharState& chr) {
    for (const auto& [key, format] : formatCache_)
        if (key == chr) return format;
    QTextCharFormat f;
    const auto it = fonts_.constFind(chr.font >= 0 ? chr.font : deff_);
    if (it != fonts_.constEnd() && !it->name.isEmpty()) f.setFontFamilies(QStringList{it->name});
    f.setFontPointSize(chr.halfPoints / 2.0);
    f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chr.italic);
    f.setFontUnderline(chr.underline);
    f.setFontStrikeOut(chr.strike);
    if (chr.vertical != 0)
        f.setVerticalAlignment(chr.vertical < 0 ? QTextCharFormat::AlignSubScript
                                                : QTextCharFormat::AlignSuperScript);
    if (const QColor fg = color(chr.fg); fg.isValid()) f.setForeground(fg);
    if (const QColor bg = color(chr.bg); bg.isValid()) f.setBackground(bg);
    // Beyond a size no verse file reaches, the oldest half goes.
    if (formatCache_.size() >= 256)
        formatCache_.erase(formatCache_.begin(), formatCache_.begin() + 128);
    formatCache_.emplace_back(chr, f);
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaState& para) const {
    for (const auto& [key, format] : blockFormatCache_)
        if (key == para) return format;
    QTextBlockFormat f;
    static constexpr Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    f.setAlignment(aligns[para.align]);
    // Twips to the document's pixels at 96 dpi: 1440 twips per inch, 96 pixels per inch.
    f.setLeftMargin(para.li / 15.0);
    f.setRightMargin(para.ri / 15.0);
    f.setTextIndent(para.fi / 15.0);
    f.setTopMargin(para.sb / 15.0);
    f.setBottomMargin(para.sa / 15.0);
    if (blockFormatCache_.size() >= 256)
        blockFormatCache_.erase(blockFormatCache_.begin(), blockFormatCache_.begin() + 128);
    blockFormatCache_.emplace_back(para, f);
    return f;
}

} // namespace rtf::reader
