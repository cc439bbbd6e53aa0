// Control words and symbols to their handlers, by the group's destination and the word's kind.

#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>

namespace RtfPrivate {

namespace {

// The kind of family a font table entry names.
QFont::StyleHint familyHint(Kw kw)
{
    switch (kw) {
    case Kw::Froman:
        return QFont::Serif;
    case Kw::Fswiss:
        return QFont::SansSerif;
    case Kw::Fmodern:
        return QFont::TypeWriter;
    case Kw::Fscript:
        return QFont::Cursive;
    case Kw::Fdecor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle; // \ftech and \fnil
    }
}

// Whether a control word may change its group's state: what a group past the depth limit
// must undo when it ends (rtftokens.cpp). Text, breaks and skipped groups change nothing.
bool changesState(const Keyword &word)
{
    // A word that is not listed counts as a change. List only words that leave the State alone, or
    // a group past the depth limit would end without undoing them.
    switch (word.word) {
    case Kw::Unknown:
    case Kw::SkippedDestination:
    case Kw::Nonshppict:
    case Kw::Nonesttables:
    case Kw::Shppict:
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect:
    case Kw::U:
    case Kw::Cell:
    case Kw::Nestcell:
    case Kw::Row:
    case Kw::Nestrow:
        return false;
    default:
        return word.kind != KwKind::Symbol;
    }
}

} // namespace

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textBytes(&symbol, 1);
        break;
    case '~':
        textChar(0x00A0);
        break;
    case '-':
        textChar(0x00AD);
        break;
    case '_':
        textChar(0x2011);
        break;
    case '\t':
        textChar('\t');
        break;
    case '\n':
    case '\r':
        // A backslash before a line end means the same as \par, but only in body text; in a table
        // of fonts or colours it must not add a paragraph.
        if (state().dest == Dest::Body)
            endParagraph();
        break;
    default:
        break; // \: (index subentry), \| (formula) and unknown symbols show nothing
    }
}

// Works in two stages. The first switch goes by destination: the font, colour and style tables,
// pictures and numbering take the word and return. Body, dropped text and field instructions try
// destinationWord first. What is left reaches the second stage, where characters come first, then
// paragraph ends, cells and document settings, and at last table words and plain formatting
// through applyProp.
void Reader::controlWord(const Keyword &word, int param, bool hasParam, bool ignorable)
{
    const Kw kw = word.word;
    // Notes the level, counted past the depth limit, at which the state was last changed.
    if (m_overflow > 0 && changesState(word))
        m_overflowChanged = m_overflow;
    State &s = state();
    switch (s.dest) {
    case Dest::FontTable:
        m_pageFont = kNoFont;
        switch (kw) {
        case Kw::F:
            // The entry before this one has to be finished while m_fontEntry still names it. A
            // font number that comes twice starts again from an empty FontInfo.
            finishFontEntry();
            m_fontEntry = param;
            m_fonts[param] = FontInfo();
            return;
        case Kw::Fcharset:
            // A page already set stays, so \cpg wins over \fcharset in either order: after
            // \cpg1251, \fcharset0 changes nothing.
            if (m_fontEntry >= 0 && m_fonts[m_fontEntry].codePage == 0)
                m_fonts[m_fontEntry].codePage = CodePages::forCharset(param);
            return;
        case Kw::Cpg: // a number that is no code page leaves the font in the document's
            if (m_fontEntry >= 0 && CodePages::isCodePage(param))
                m_fonts[m_fontEntry].codePage = param;
            return;
        case Kw::Froman:
        case Kw::Fswiss:
        case Kw::Fmodern:
        case Kw::Fscript:
        case Kw::Fdecor:
        case Kw::Ftech:
            if (m_fontEntry >= 0)
                m_fonts[m_fontEntry].hint = familyHint(kw);
            return;
        case Kw::U:
            return;
        default:
            if (ignorable || kw == Kw::SkippedDestination)
                skipGroupRest();
            return;
        }
    case Dest::ColorTable:
        if (kw == Kw::Red)
            m_red = std::clamp(param, 0, 255);
        else if (kw == Kw::Green)
            m_green = std::clamp(param, 0, 255);
        else if (kw == Kw::Blue)
            m_blue = std::clamp(param, 0, 255);
        else if (ignorable)
            skipGroupRest();
        return;
    case Dest::StyleSheet:
        switch (kw) {
        case Kw::S:
            // The kinds are 0 for paragraph styles, 1 for character styles and 2 for section and
            // table styles.
            m_styleKind = 0;
            m_styleNumber = param;
            return;
        case Kw::Cs:
            m_styleKind = 1;
            m_styleNumber = param;
            return;
        case Kw::Ds:
        case Kw::Ts:
            m_styleKind = 2;
            m_styleNumber = param;
            return;
        case Kw::Sbasedon:
            m_styleEntry.basedOn = param;
            return;
        default:
            if (kw == Kw::SkippedDestination || (ignorable && !word.styled)) {
                skipGroupRest();
            } else if (word.styled && m_styleEntry.props.size() < 64) {
                m_styleEntry.props.push_back({kw, param, hasParam});
            }
            return;
        }
    case Dest::Picture:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        else
            pictureWord(kw, param);
        return;
    case Dest::Numbering:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        else
            numberingWord(kw, param);
        return;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        break; // only characters below matter
    case Dest::Body:
    case Dest::Drop:
    case Dest::FieldInst:
        // Known destinations are tried before the ignorable test, since words such as \fldinst and
        // \shppict are usually written with \* and would otherwise be skipped.
        if (word.kind == KwKind::Destination && destinationWord(kw))
            return;
        if (ignorable) {
            skipGroupRest(); // an optional destination we do not know
            return;
        }
        break;
    }

    State &t = state();
    const bool body = t.dest == Dest::Body;
    if (word.kind == KwKind::Symbol) {
        textChar(word.character);
        return;
    }
    switch (kw) {
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect:
        if (body)
            endParagraph();
        return;
    case Kw::U: {
        int code = param;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0x10FFFF)
            textChar(static_cast<char32_t>(code));
        m_skip = t.unicodeSkip;
        return;
    }
    case Kw::Uc:
        t.unicodeSkip = std::clamp(param, 0, 64);
        return;
    default:
        break;
    }
    if (t.dest == Dest::NumberingBefore || t.dest == Dest::NumberingAfter)
        return;

    switch (kw) {
    case Kw::Cell:
        if (body)
            endCell(1);
        return;
    case Kw::Nestcell:
        if (body)
            endCell(2);
        return;
    case Kw::Row:
        if (body)
            endRow(1);
        return;
    case Kw::Nestrow:
        // \nestrow may stand in the row properties, outside body text. It never ends a row of the
        // outer table: a paragraph level of 1 is raised to 2, while 3 stays 3.
        if (body || t.nestedRowProps)
            endRow(std::max(2, tableLevel(t.para)));
        return;
    case Kw::Ansi:
        // This overwrites the page whatever was set before, so \ansicpg counts only when it comes
        // after: \ansi\ansicpg1251 ends with 1251.
        m_docCodePage = 1252;
        return;
    case Kw::Mac:
        m_docCodePage = 10000;
        return;
    case Kw::Pc:
        m_docCodePage = 437;
        return;
    case Kw::Pca:
        m_docCodePage = 850;
        return;
    case Kw::Ansicpg: // a number that is no code page leaves the document's as it was
        if (CodePages::isCodePage(param))
            m_docCodePage = param;
        return;
    case Kw::Deff:
        m_defaultFont = param;
        m_propsDirty = true;
        return;
    case Kw::Deftab:
        // A distance of zero or less is ignored, and a large one is capped while still in twips.
        if (param > 0 && building()) {
            QTextOption option = m_document->defaultTextOption();
            option.setTabStopDistance(std::min(param, kMaxTwips) / kTwipsPerPixel);
            m_document->setDefaultTextOption(option);
        }
        return;
    case Kw::S:
        applyStyle(false, param, 0);
        return;
    case Kw::Cs:
        applyStyle(true, param, 0);
        return;
    case Kw::Pntext:
    case Kw::Listtext:
        m_paraHasNumber = true;
        t.numberText = true;
        return;
    default:
        break;
    }
    if (word.kind == KwKind::TableWord) {
        tableWord(kw, param, hasParam);
        return;
    }
    applyProp(t, kw, param, hasParam);
}

// Words that start a destination or change what the group's text is for.
bool Reader::destinationWord(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::SkippedDestination:
    case Kw::Nonshppict:
    case Kw::Nonesttables:
        skipGroupRest();
        return true;
    case Kw::Fonttbl:
        s.dest = Dest::FontTable;
        // The depth tells the table's own group from the entry groups inside it.
        m_fontTableDepth = static_cast<int>(m_states.size());
        m_fontEntry = -1;
        m_fontName.clear();
        return true;
    case Kw::Colortbl:
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_formats.clear(); // formats made so far name colours of the old table
        m_blockValid = false;
        // The clamping of \red, \green and \blue never gives -1, so an entry that names no colour
        // differs from black, which is 0, 0, 0.
        m_red = m_green = m_blue = -1;
        return true;
    case Kw::Stylesheet:
        s.dest = Dest::StyleSheet;
        m_styleSheetDepth = static_cast<int>(m_states.size());
        return true;
    case Kw::Field:
        m_fields.emplace_back();
        // An index stays right when a nested field makes m_fields grow.
        s.field = static_cast<int>(m_fields.size()) - 1;
        return true;
    case Kw::Fldinst:
        if (s.field < 0)
            skipGroupRest();
        else
            s.dest = Dest::FieldInst;
        return true;
    case Kw::Fldrslt:
        // A result inside an instruction belongs to the field's code, so its text is not shown.
        if (s.dest == Dest::FieldInst)
            s.dest = Dest::Drop;
        if (s.field >= 0) {
            // The target comes from the instruction gathered so far; a result that stands before
            // its instruction gets no link.
            const QString href = hyperlinkTarget(m_fields[static_cast<std::size_t>(s.field)]);
            if (!href.isEmpty()) {
                s.chars.href = href;
                m_propsDirty = true;
            }
        }
        return true;
    case Kw::Pict:
        if (s.dest == Dest::FieldInst || m_states.size() <= 1) {
            skipGroupRest();
            return true;
        }
        // Has to be worked out before dest becomes Picture. In dropped text only a shape's picture
        // is shown, and it marks the shape as shown so that \shprslt does not show it again.
        s.pictureShown = s.dest == Dest::Body || (s.dest == Dest::Drop && s.shapeInstance);
        if (s.pictureShown && s.shapeInstance)
            m_shapeShown = true;
        s.pictureGroup = true;
        s.dest = Dest::Picture;
        m_picture = Picture();
        return true;
    case Kw::Object:
        // Drops the object's data but remembers where text was going, so that \result can send its
        // text there.
        s.resume = s.dest;
        s.dest = Dest::Drop;
        return true;
    case Kw::Result:
        s.dest = s.resume;
        return true;
    case Kw::Pn:
        if (s.dest != Dest::Body) {
            skipGroupRest();
            return true;
        }
        s.dest = Dest::Numbering;
        s.para.numbering = Numbering();
        return true;
    // Nothing changes here, but returning true keeps a group marked with \* from being skipped;
    // its content is read for the destination already in force.
    case Kw::Shppict:
    case Kw::Sp:
    case Kw::Sn:
    case Kw::Sv:
        return true;
    case Kw::Shp:
        m_shapeShown = false;
        return true;
    // A shape's properties are dropped until \shptxt brings back the saved destination for its
    // text. If neither text nor picture turns up, m_shapeShown stays false and the \shprslt
    // fallback is read instead.
    case Kw::Shpinst:
        s.resume = s.dest;
        s.dest = Dest::Drop;
        s.shapeInstance = true;
        return true;
    case Kw::Shptxt:
        if (s.shapeInstance) {
            s.dest = s.resume;
            m_shapeShown = true;
        }
        return true;
    case Kw::Shprslt:
        if (m_shapeShown)
            skipGroupRest();
        return true;
    case Kw::Nesttableprops:
        // Row properties of a nested table, ending with \nestrow. Some writers put the
        // nested cells' text in here too, so the text is kept.
        s.nestedRowProps = true;
        return true;
    case Kw::Upr:
        s.resume = s.dest;
        s.dest = Dest::Drop;
        return true;
    case Kw::Ud:
        s.dest = s.resume;
        return true;
    default:
        return false;
    }
}

} // namespace RtfPrivate
