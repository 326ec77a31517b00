// What each control word does: to the code page, the destination of its group, the
// character and paragraph state, or the text.
#include "RtfKeywords.h"
#include "RtfParser.h"

#include <QString>
#include <QTextCursor>
#include <algorithm>

namespace rtf::reader {

void Parser::word(std::string_view name, bool hasParam, int param) {
    const auto& map = keywords();
    const auto it = map.find(name);
    // An unknown name still counts as one dropped fallback character and can still start a skipped
    // starred destination; otherwise it does nothing.
    const Keyword k = it == map.end() ? Keyword{Kw::Unknown} : it->second;

    if (k.kw == Kw::Bin) {
        // The data after \bin is never RTF, wherever it stands and whether skipped or not.
        const qsizetype n = std::min<qsizetype>(std::max(param, 0), end_ - p_);
        const char* data = p_;
        p_ += n;
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        // The raw bytes join the picture data.
        if (top().dest == Dest::Picture) picture_.data.append(data, n);
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }

    // starred is cleared at once, so only the word right after \* is tested.
    if (top().starred) {
        State& st = mut();
        st.starred = false;
        // Of the optional destinations we know, \shppict holds the picture to show, \ud
        // the Unicode half of \upr, \pn a list label, \nesttableprops the row of a
        // nested table, a footnote its number and the list tables the lists' labels;
        // every other one is skipped whole.
        if (name != "shppict" && k.kw != Kw::Ud && k.kw != Kw::Pn && k.kw != Kw::NestProps &&
            k.kw != Kw::Footnote && k.kw != Kw::ListTable && k.kw != Kw::ListOverrideTable) {
            // Every later word of this group then stops at the Skip test below.
            st.dest = Dest::Skip;
            return;
        }
    }
    if (top().dest == Dest::Note) {
        // Only whether it is an endnote matters of a note's content.
        if (k.kw == Kw::FtnAlt) noteIsEndnote_ = true;
        return;
    }
    if (top().dest == Dest::Skip || k.kw == Kw::Unknown) return;
    State& st = mut();

    // Inside the list tables only their own words count; the default case goes on to the general
    // handling.
    switch (st.dest) {
    case Dest::ListTable:
        if (k.kw == Kw::List) {
            // Beyond MaxLists no new definition is added.
            if (int(lists_.size()) < MaxLists) lists_.emplace_back();
        } else if (k.kw == Kw::ListId) {
            if (!lists_.empty()) {
                lists_.back().id = param;
                // The first list with a given id is the one listIndex_ finds; a later duplicate
                // does not replace it.
                if (!listIndex_.contains(param)) listIndex_.insert(param, lists_.size() - 1);
            }
        } else if (k.kw == Kw::ListLevel) {
            // The level count stops at ListLevels; the words that follow refer to the last counted
            // level.
            st.dest = Dest::ListLevel;
            if (!lists_.empty() && lists_.back().levels < ListLevels) ++lists_.back().levels;
        }
        return;
    case Dest::ListLevel: {
        ListDef* list = lists_.empty() ? nullptr : &lists_.back();
        ListLevel* level = list && list->levels > 0 ? &list->level[list->levels - 1] : nullptr;
        if (k.kw == Kw::LevelText) {
            st.dest = Dest::LevelText;
            levelTextLevel_ = -1;
            if (level) {
                level->text.clear();
                levelTextLevel_ = list->levels - 1;
            }
        } else if (level && k.kw == Kw::LevelNfc) {
            level->nfc = param;
        } else if (level && k.kw == Kw::LevelStartAt) {
            level->start = std::clamp(param, 0, 32767);
        }
        return;
    }
    case Dest::LevelText:
        if (k.kw == Kw::U) {
            int v = param < 0 ? param + 65536 : param;
            if (v < 0 || v > 0xFFFF) v = 0xFFFD;
            // The text is capped at MaxPnText characters; listLabel reads its first character as
            // the label's length.
            if (!lists_.empty() && levelTextLevel_ >= 0 &&
                lists_.back().level[levelTextLevel_].text.size() < MaxPnText)
                lists_.back().level[levelTextLevel_].text.append(QChar(char16_t(v)));
            ucSkip_ = st.uc;
        } else if (k.kw == Kw::Uc) {
            st.uc = std::clamp(param, 0, 255);
        }
        return;
    case Dest::ListOverrides:
        // An override's \listid comes before its \ls, so each \ls is mapped to the last \listid
        // seen; that id starts at 0 when the table opens.
        if (k.kw == Kw::ListId) overrideListId_ = param;
        if (k.kw == Kw::Ls) listOfOverride_.insert(param, overrideListId_);
        if (k.kw == Kw::ListLevel) st.dest = Dest::Skip; // a level's own start number
        return;
    default:
        break;
    }

    // A word without a parameter, or with a nonzero one, switches on: \b and \b1 set bold, \b0
    // clears it.
    const bool on = !hasParam || param != 0;
    switch (k.kw) {
    case Kw::Unknown:
        return;
    case Kw::Ansi:
        docCodePage_ = 1252;
        return;
    case Kw::Mac:
        docCodePage_ = 10000;
        return;
    case Kw::Pc:
        docCodePage_ = 437;
        return;
    case Kw::Pca:
        docCodePage_ = 850;
        return;
    case Kw::AnsiCpg:
        // A zero or negative \ansicpg leaves the code page as it was.
        if (param > 0) docCodePage_ = param;
        return;
    case Kw::Deff:
        deff_ = std::max(param, 0);
        // The format cache is cleared here, as commitFont and commitColor clear it, whenever the
        // fonts a format depends on change.
        formatCache_.clear();
        return;
    case Kw::DefLang:
        docLanguage_ = param;
        return;
    case Kw::FontTable:
        pendingFont_ = {};
        st.dest = Dest::FontTable;
        return;
    case Kw::ColorTable:
        // -1 marks a component not given; if all three are missing, commitColor adds the auto
        // colour.
        red_ = green_ = blue_ = -1;
        st.dest = Dest::ColorTable;
        return;
    case Kw::SkipDest:
        st.dest = Dest::Skip;
        return;
    case Kw::Pict:
        picture_ = {};
        // A picture outside body text or in hidden text is still read to its end, but
        // finishPicture does not show it.
        picture_.inText = st.dest == Dest::Text && !st.chr.hidden;
        st.dest = Dest::Picture;
        st.pictOwner = true;
        return;
    case Kw::Upr:
        st.uprOuter = st.dest;
        st.dest = Dest::UprAnsi;
        return;
    case Kw::Ud:
        if (st.dest == Dest::UprAnsi) st.dest = st.uprOuter;
        return;
    case Kw::Pn:
        // A \pn outside body text or in hidden text is skipped whole, so it never yields a label.
        if (st.dest != Dest::Text || st.chr.hidden) {
            st.dest = Dest::Skip;
            return;
        }
        pn_ = {};
        st.dest = Dest::Pn;
        st.pnOwner = true;
        return;
    case Kw::NestProps:
        // A nested table's row properties hold its row end, and some writers put the
        // row's cells there too: they are read as text, where table properties mean
        // nothing.
        if (st.dest != Dest::Text) st.dest = Dest::Skip;
        return;
    case Kw::Footnote:
        if (st.dest != Dest::Text || st.chr.hidden) {
            st.dest = Dest::Skip;
            return;
        }
        st.dest = Dest::Note;
        st.noteOwner = true;
        // Starts as a footnote; an \ftnalt inside the note makes it an endnote.
        noteIsEndnote_ = false;
        return;
    case Kw::ListTable:
        st.dest = Dest::ListTable;
        return;
    case Kw::ListOverrideTable:
        st.dest = Dest::ListOverrides;
        overrideListId_ = 0;
        return;
    default:
        break;
    }

    // Inside \pn, \pntxtb and \pntxta send the text that follows to the part before or after the
    // number; \pnlvlcont gives no label at all, since finishPn ignores None.
    if (st.dest == Dest::Pn || st.dest == Dest::PnBefore || st.dest == Dest::PnAfter) {
        switch (k.kw) {
        case Kw::PnTxtB:
            st.dest = Dest::PnBefore;
            break;
        case Kw::PnTxtA:
            st.dest = Dest::PnAfter;
            break;
        case Kw::PnLevel:
            pn_.kind = PnLabel::Numbered;
            break;
        case Kw::PnBullet:
            pn_.kind = PnLabel::Bullet;
            break;
        case Kw::PnCont:
            pn_.kind = PnLabel::None;
            break;
        case Kw::PnF:
            pn_.font = std::max(param, 0);
            break;
        case Kw::PnStart:
            pn_.start = std::clamp(param, 0, 32767);
            break;
        case Kw::PnStyle:
            pn_.style = k.ch;
            break;
        default:
            break;
        }
        return;
    }

    if (st.dest == Dest::FontTable) {
        switch (k.kw) {
        case Kw::F:
            // A font that has both number and name is committed when the next \f begins, which
            // handles tables that list several fonts in one group; a number without a name is
            // simply replaced.
            if (pendingFont_.number >= 0 && !pendingFont_.name.isEmpty()) commitFont();
            pendingFont_.number = std::max(param, 0);
            break;
        case Kw::FCharset:
            pendingFont_.charset = param;
            break;
        case Kw::Cpg:
            pendingFont_.cpg = param;
            break;
        case Kw::U:
            ucSkip_ = st.uc;
            break;
        default:
            break;
        }
        return;
    }
    if (st.dest == Dest::ColorTable) {
        // Each component is held to 0..255: \red300 gives 255.
        const int v = std::clamp(param, 0, 255);
        if (k.kw == Kw::Red) red_ = v;
        if (k.kw == Kw::Green) green_ = v;
        if (k.kw == Kw::Blue) blue_ = v;
        return;
    }
    if (st.dest == Dest::Picture) {
        switch (k.kw) {
        case Kw::PngBlip:
            picture_.kind = Picture::Png;
            break;
        case Kw::JpegBlip:
            picture_.kind = Picture::Jpeg;
            break;
        case Kw::OtherBlip:
            picture_.kind = Picture::Other;
            break;
        case Kw::PicWGoal:
            picture_.wGoal = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicHGoal:
            picture_.hGoal = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicScaleX:
            picture_.scaleX = std::clamp(param, 1, 1000);
            break;
        case Kw::PicScaleY:
            picture_.scaleY = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
        return;
    }
    if (st.dest == Dest::UprAnsi) return;

    CharState& chr = st.chr;
    ParaState& para = st.para;
    switch (k.kw) {
    case Kw::Plain:
        // \plain resets every character property, including hidden and the font.
        chr = CharState{};
        break;
    case Kw::F:
        chr.font = std::max(param, 0);
        break;
    case Kw::B:
        chr.bold = on;
        break;
    case Kw::I:
        chr.italic = on;
        break;
    case Kw::Ul:
        chr.underline = on;
        break;
    case Kw::UlNone:
        chr.underline = false;
        break;
    case Kw::Strike:
        chr.strike = on;
        break;
    case Kw::Hidden:
        chr.hidden = on;
        break;
    case Kw::Sub:
        chr.vertical = on ? -1 : 0;
        break;
    case Kw::Super:
        chr.vertical = on ? 1 : 0;
        break;
    case Kw::NoSuperSub:
        chr.vertical = 0;
        break;
    case Kw::Fs:
        // \fs with no parameter, 0 or a negative value returns to 24 half-points (12 pt); \fs1
        // becomes 2, and large values stop at MaxHalfPoints.
        chr.halfPoints = hasParam && param > 0 ? std::min(std::max(param, 2), MaxHalfPoints) : 24;
        break;
    case Kw::Cf:
        chr.fg = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Highlight:
        // \cb and \highlight both set the background colour index; color() gives an invalid colour
        // for an index outside the table.
        chr.bg = std::max(param, 0);
        break;
    case Kw::Pard:
        // \pard also clears the paragraph's list membership (ls and ilvl).
        para = ParaState{};
        break;
    case Kw::Ql:
        // Alignment codes: 0 left, 1 centre, 2 right, 3 justified.
        para.align = 0;
        break;
    case Kw::Qc:
        para.align = 1;
        break;
    case Kw::Qr:
        para.align = 2;
        break;
    case Kw::Qj:
        para.align = 3;
        break;
    case Kw::Li:
        // Indents may be negative (a hanging first line), within ±MaxTwips.
        para.li = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Ri:
        para.ri = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Fi:
        para.fi = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Sb:
        para.sb = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Sa:
        para.sa = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Uc:
        st.uc = std::clamp(param, 0, 255);
        break;
    case Kw::U: {
        if (!chr.hidden) {
            int v = param < 0 ? param + 65536 : param;
            if (v < 0 || v > 0xFFFF) v = 0xFFFD;
            addChar(char32_t(v));
        }
        ucSkip_ = st.uc;
        break;
    }
    case Kw::Par:
        // A hidden paragraph mark still ends its paragraph, as LibreOffice reads it: two
        // verses never run together because the mark between them is hidden.
        paragraph();
        break;
    case Kw::Line:
        // \line becomes U+2028, a line break within the paragraph.
        if (!chr.hidden) addChar(0x2028);
        break;
    case Kw::Tab:
        if (!chr.hidden) addChar('\t');
        break;
    case Kw::Cell:
        // \cell adds a tab even in hidden text, so the cells of a row stay apart.
        addChar('\t');
        break;
    case Kw::Char:
        if (!chr.hidden) addChar(k.ch);
        break;
    case Kw::FootnoteStyle:
        footnoteStyle_ = k.ch;
        break;
    case Kw::EndnoteStyle:
        endnoteStyle_ = k.ch;
        break;
    case Kw::FootnoteStart:
        footnoteStart_ = std::clamp(param, 1, 32767);
        break;
    case Kw::EndnoteStart:
        endnoteStart_ = std::clamp(param, 1, 32767);
        break;
    case Kw::Ls:
        para.ls = std::max(param, 0);
        break;
    case Kw::Ilvl:
        // Held below ListLevels so listLabel can index the level arrays with it.
        para.ilvl = std::clamp(param, 0, ListLevels - 1);
        break;
    case Kw::ListText:
        // A paragraph's list label as text, written beside its \pn definition or its
        // list; the list's own label replaces it.
        listTextInBlock_ = true;
        // If a \pn label is already in this paragraph, the \listtext is skipped. Otherwise the
        // first one marks where its text starts, so finishListText can close the range and
        // finishLabel can replace it with the list's own label; a second \listtext is kept as
        // plain text.
        if (pnLabelInBlock_) {
            st.dest = Dest::Skip;
        } else if (label_.start < 0) {
            flushRun();
            label_.start = cursor_.position();
            st.listTextOwner = true;
        }
        break;
    default:
        break;
    }
}

} // namespace rtf::reader
