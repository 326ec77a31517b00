// The parser's byte loop: text, control words and symbols, and the stack of groups with
// the state each one sets.
#include "RtfParser.h"

#include "rtf/RtfCodePage.h"

#include <QTextCursor>
#include <algorithm>

namespace rtf::reader {
namespace {

// Returns -1 for any byte that is not a hex digit, so callers can skip it.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The root frame stands for the state outside every group. The edit block makes the whole read one
// undo step, and blockStart_ records where the first touched block begins.
ReadStatus Parser::run() {
    stack_.reserve(64);
    stack_.push_back(Frame{});
    runChar_ = top().chr;
    cursor_.beginEditBlock();
    blockStart_ = cursor_.position();
    bool closed = false;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            ucSkip_ = 0;
            push();
        } else if (c == '}') {
            ++p_;
            ucSkip_ = 0;
            pop();
            // depth_ counts open groups, so it falls back to 0 only when the document's outermost
            // group closes.
            if (depth_ == 0) {
                closed = true;
                break; // whatever follows the document's group is not part of it
            }
        } else if (c == '\\') {
            ++p_;
            control();
        } else if (c == '\r' || c == '\n') {
            ++p_;
        } else {
            const char* s = p_;
            // A text run stops at every byte the loop dispatches itself, so text() only ever gets
            // plain bytes.
            while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\' && *p_ != '\r' &&
                   *p_ != '\n')
                ++p_;
            text(s, p_);
        }
    }
    while (depth_ > 0)
        pop(); // pictures and fonts of a truncated file still count
    flushRun();
    finishLabel();
    // The last block's format comes from the final state, and is set only when it differs from
    // what the block already has. An insert touches it only once insertedBlock_ is set.
    if (replacing_ || insertedBlock_) {
        const ParaState para = top().para;
        if (blockPara_ != para) cursor_.setBlockFormat(blockFormat(para));
    }
    cursor_.endEditBlock();
    // Truncated means the input ran out before the outermost group closed.
    return closed ? ReadStatus::Ok : ReadStatus::Truncated;
}

// The state of the innermost group, to change: a group that shared its state with the
// groups around it gets a frame of its own.
State& Parser::mut() {
    // f.shared counts inner groups using this frame without a copy of their own. In {\b{{\i the
    // bold frame has shared 2; \i lowers it to 1 and pushes an italic copy for the innermost
    // group, so the two outer groups stay bold but not italic.
    Frame& f = stack_.back();
    if (f.shared > 0) {
        --f.shared;
        const State copy = f.state;
        stack_.push_back(Frame{copy, 0});
    }
    return stack_.back().state;
}

// A change that left the group as it was (\b in a bold group) shares the frame again.
void Parser::compactTop() {
    const size_t n = stack_.size();
    // Only an unshared top frame equal to the one below is dropped; its group then counts as one
    // more sharer, as push would have made it.
    if (n < 2 || stack_[n - 1].shared != 0 || !(stack_[n - 1].state == stack_[n - 2].state)) return;
    stack_.pop_back();
    ++stack_.back().shared;
}

void Parser::push() {
    ++depth_;
    const State& cur = top();
    // The owner flags and \* belong only to the group that set them, so an inner group gets a copy
    // with them cleared; otherwise it shares the frame and adds none.
    if (cur.starred || cur.pictOwner || cur.pnOwner || cur.noteOwner || cur.listTextOwner) {
        State s = cur;
        s.starred = false;
        s.pictOwner = false;
        s.pnOwner = false;
        s.noteOwner = false;
        s.listTextOwner = false;
        stack_.push_back(Frame{s, 0});
    } else {
        ++stack_.back().shared;
    }
}

void Parser::pop() {
    // A closing brace with no open group is ignored.
    if (depth_ == 0) return;
    --depth_;
    Frame& f = stack_.back();
    // Closing any group inside the font table ends the pending entry, as ';' would. The format
    // cache is cleared afterwards because its formats were made with the table as it was.
    const bool fontsChanged = f.state.dest == Dest::FontTable;
    if (fontsChanged) commitFont();
    // A shared frame outlives the group, which only gives up its share.
    if (f.shared > 0) {
        --f.shared;
    } else {
        if (f.state.pictOwner) finishPicture();
        // The flags are copied before pop_back invalidates f. finishPicture runs with the
        // picture's own state on top; the other finishers run with the enclosing group's.
        const bool pnOwner = f.state.pnOwner;
        const bool noteOwner = f.state.noteOwner;
        const bool listTextOwner = f.state.listTextOwner;
        stack_.pop_back();
        if (pnOwner) finishPn();
        if (noteOwner) finishNote();
        if (listTextOwner) finishListText();
    }
    if (fontsChanged) formatCache_.clear();
}

void Parser::text(const char* s, const char* e) {
    // The first ucSkip_ bytes are fallback characters to skip: with ucSkip_ 2 and the run "ab c",
    // "ab" is dropped and " c" remains.
    if (ucSkip_ > 0) {
        const qsizetype n = std::min<qsizetype>(ucSkip_, e - s);
        s += n;
        ucSkip_ -= int(n);
    }
    const State& st = top();
    switch (st.dest) {
    case Dest::PnBefore:
    case Dest::PnAfter: {
        QByteArray& t = st.dest == Dest::PnBefore ? pn_.before : pn_.after;
        // Each of the two numbering texts keeps at most MaxPnText bytes.
        t.append(s, std::min<qsizetype>(e - s, MaxPnText - t.size()));
        return;
    }
    case Dest::Text:
        if (st.chr.hidden || s == e) return;
        bytes(s, e);
        return;
    case Dest::FontTable:
        for (; s < e; ++s) {
            // ';' closes a font entry; the name keeps only its first MaxFontName bytes.
            if (*s == ';')
                commitFont();
            else if (pendingFont_.name.size() < MaxFontName)
                pendingFont_.name.append(*s);
        }
        return;
    case Dest::ColorTable:
        // Each ';' ends one colour entry; any other text in the table is ignored.
        for (; s < e; ++s)
            if (*s == ';') commitColor();
        return;
    case Dest::Picture:
        for (; s < e; ++s) {
            // Non-hex bytes such as spaces are skipped. hiNibble (-1 when no half byte is waiting)
            // carries across runs, so "8" then "9" gives 0x89.
            const int v = hexValue(*s);
            if (v < 0) continue;
            if (picture_.hiNibble < 0) {
                picture_.hiNibble = v;
            } else {
                picture_.data.append(char(picture_.hiNibble << 4 | v));
                picture_.hiNibble = -1;
            }
        }
        return;
    case Dest::LevelText:
        // Text is kept only while a level of the last list is being read. It is decoded with the
        // document's code page and cut at MaxPnText characters.
        if (!lists_.empty() && levelTextLevel_ >= 0) {
            QString& t = lists_.back().level[levelTextLevel_].text;
            const QString decoded = decodeCodePage(QByteArray(s, e - s), docCodePage_);
            t.append(decoded.left(std::max<qsizetype>(MaxPnText - t.size(), 0)));
        }
        return;
    case Dest::Skip:
    case Dest::UprAnsi:
    case Dest::Pn:
    case Dest::Note:
    case Dest::ListTable:
    case Dest::ListLevel:
    case Dest::ListOverrides:
        return;
    }
}

void Parser::control() {
    // A backslash at the very end of the input is dropped.
    if (p_ >= end_) return;
    if (!isLetter(*p_)) {
        symbol(*p_++);
        return;
    }
    const char* nameStart = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    std::string_view name(nameStart, size_t(p_ - nameStart));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    // '-' is a sign only when a digit follows it.
    if (p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    while (p_ < end_ && isDigit(*p_)) {
        hasParam = true;
        // Clamping at MaxParam keeps long digit strings from overflowing the value.
        value = std::min<qint64>(value * 10 + (*p_ - '0'), MaxParam);
        ++p_;
    }
    // One space ends the control word and belongs to it.
    if (p_ < end_ && *p_ == ' ') ++p_;
    const int param = int(negative ? -value : value);
    if (name.size() > 32) name = {}; // no control word is that long
    word(name, hasParam, param);
    // A word that left the state as it was lets the frame be shared again.
    compactTop();
}

void Parser::symbol(char c) {
    if (c == '\'') {
        // The two hex digits belong to the control symbol even when it is skipped.
        int v = -1;
        if (end_ - p_ >= 2) {
            const int hi = hexValue(p_[0]);
            const int lo = hexValue(p_[1]);
            if (hi >= 0 && lo >= 0) {
                v = hi << 4 | lo;
                p_ += 2;
            }
        }
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        // A \' without two hex digits adds nothing.
        if (v < 0) return;
        const State& st = top();
        // Document text gets a byte to decode and a font name gets the raw byte. Numbering and
        // level text take it through text(), which caps their length.
        if (st.dest == Dest::Text && !st.chr.hidden)
            byte(char(v));
        else if (st.dest == Dest::FontTable && pendingFont_.name.size() < MaxFontName)
            pendingFont_.name.append(char(v));
        else if (st.dest == Dest::PnBefore || st.dest == Dest::PnAfter ||
                 st.dest == Dest::LevelText) {
            const char b = char(v);
            text(&b, &b + 1);
        }
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    const State& st = top();
    // \* goes through mut() because it changes the group's state; push() clears it again for inner
    // groups.
    if (c == '*') {
        mut().starred = true;
        return;
    }
    // Escaped braces and backslashes are part of a font name.
    if (st.dest == Dest::FontTable && (c == '\\' || c == '{' || c == '}')) {
        if (pendingFont_.name.size() < MaxFontName) pendingFont_.name.append(c);
        return;
    }
    if (st.dest != Dest::Text) return;
    if (c == '\r' || c == '\n') {
        paragraph(); // a paragraph end, hidden or not, as \par
        return;
    }
    // Hidden text keeps its paragraph ends but no characters.
    if (st.chr.hidden) return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byte(c);
        break;
    case '~':
        // U+00A0 no-break space; \- and \_ below give the soft hyphen U+00AD and the non-breaking
        // hyphen U+2011.
        addChar(0x00A0);
        break;
    case '-':
        addChar(0x00AD);
        break;
    case '_':
        addChar(0x2011);
        break;
    case '\t':
        addChar('\t');
        break;
    default:
        break; // \| \: and unknown symbols
    }
}

} // namespace rtf::reader
