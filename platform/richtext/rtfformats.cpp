// Character and paragraph formats: the properties control words and styles set, the Qt
// formats made of them, and the font table and style sheet entries.

#include "platform/richtext/fontfamilies.h"
#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>

namespace RtfPrivate {

// Turns RTF formatting into Qt formats in two steps. applyProp() writes one control word into a
// State's character or paragraph properties, and applyStyle() replays a stored style through it;
// charFormat() and blockFormat() later turn the collected properties into Qt formats, looking up
// colours and fonts by index and remembering recent results. finishFontEntry() and
// finishStyleEntry() fill the tables these look-ups read, so a font or style counts only once its
// entry is finished. Character words leave the switch by break to reach the dirty check at its
// end, while paragraph words return before it.
void Reader::applyProp(State &s, Kw kw, int param, bool hasParam)
{
    // A toggle without a number switches on: \b and \b1 give true, \b0 gives false.
    const bool on = !hasParam || param != 0;
    CharProps &c = s.chars;
    ParaProps &p = s.para;
    switch (kw) {
    case Kw::Plain: {
        CharProps plain;
        // The link target is not formatting: \plain inside a link's text must not end the link.
        plain.href = c.href;
        c = plain;
        break;
    }
    case Kw::F:
        c.font = param;
        break;
    case Kw::Fs:
        // Sizes are in half points: \fs21 is 10.5 pt, a bare \fs is 24 or 12 pt, and the clamp
        // keeps 1 to 1638 pt, so a zero or negative size never reaches Qt.
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Kw::B:
        c.bold = on;
        break;
    case Kw::I:
        c.italic = on;
        break;
    case Kw::Ul:
    case Kw::Ulw:
    case Kw::Uldb:
    case Kw::Ulth:
        c.underline = on ? SingleLine : NoUnderline;
        break;
    case Kw::Uld:
        c.underline = on ? DottedLine : NoUnderline;
        break;
    case Kw::Uldash:
        c.underline = on ? DashedLine : NoUnderline;
        break;
    case Kw::Uldashd:
        c.underline = on ? DashDotLine : NoUnderline;
        break;
    case Kw::Uldashdd:
        c.underline = on ? DashDotDotLine : NoUnderline;
        break;
    case Kw::Ulwave:
        c.underline = on ? WaveLine : NoUnderline;
        break;
    case Kw::Ulnone:
        c.underline = NoUnderline;
        break;
    case Kw::Strike:
    case Kw::Striked:
        c.strike = on;
        break;
    case Kw::Cf:
        c.foreground = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::Chcbpat:
        // Three words share one field, so the last one read wins.
        c.background = std::max(param, 0);
        break;
    case Kw::Super:
        c.vertical = Superscript;
        break;
    case Kw::Sub:
        c.vertical = Subscript;
        break;
    case Kw::Nosupersub:
        c.vertical = Baseline;
        break;
    case Kw::Up:
        c.vertical = param > 0 ? Superscript : Baseline;
        break;
    case Kw::Dn:
        c.vertical = param > 0 ? Subscript : Baseline;
        break;
    case Kw::Caps:
        c.caps = on;
        break;
    case Kw::Scaps:
        c.smallCaps = on;
        break;
    case Kw::V:
        c.hidden = on;
        break;
    case Kw::Pard: {
        // Word writes \pard inside a list text; the paragraph stays in its table.
        const bool inTable = p.inTable;
        const int nesting = p.nesting;
        p = ParaProps();
        if (s.numberText) {
            p.inTable = inTable;
            p.nesting = nesting;
        }
        return;
    }
    case Kw::Ql:
        // AlignAbsolute keeps left at the left in a right-to-left paragraph too, where Qt would
        // otherwise mirror it.
        p.alignment = Qt::AlignLeft | Qt::AlignAbsolute;
        return;
    case Kw::Qr:
        p.alignment = Qt::AlignRight | Qt::AlignAbsolute;
        return;
    case Kw::Qc:
        p.alignment = Qt::AlignHCenter;
        return;
    case Kw::Qj:
    case Kw::Qd:
        p.alignment = Qt::AlignJustify;
        return;
    case Kw::Li:
    case Kw::Lin:
        p.left = clampTwips(param);
        return;
    case Kw::Ri:
    case Kw::Rin:
        p.right = clampTwips(param);
        return;
    case Kw::Fi:
        p.firstLine = clampTwips(param);
        return;
    case Kw::Sb:
        p.before = std::clamp(param, 0, kMaxTwips);
        return;
    case Kw::Sa:
        p.after = std::clamp(param, 0, kMaxTwips);
        return;
    case Kw::Sl:
        // The sign must survive, as blockFormat() reads a positive value as a minimum or multiple
        // and a negative one as a fixed height.
        p.lineSpacing = clampTwips(param);
        return;
    case Kw::Slmult:
        p.lineMultiple = on;
        return;
    case Kw::Tqr:
        // The type words come before their \tx and wait here until it uses them.
        p.nextTabType = QTextOption::RightTab;
        return;
    case Kw::Tqc:
        p.nextTabType = QTextOption::CenterTab;
        return;
    case Kw::Tqdec:
        p.nextTabType = QTextOption::DelimiterTab;
        return;
    case Kw::Tx:
        // A stop past the limit is dropped, but the type below is still reset, so \tqr never leaks
        // into a later stop. Positions are stored in pixels from the page margin; blockFormat()
        // shifts them.
        if (p.tabs.size() < RtfLimits::MaxTabStops) {
            const QChar delimiter = p.nextTabType == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar();
            p.tabs.append(QTextOption::Tab(std::clamp(param, 0, kMaxTwips) / kTwipsPerPixel, p.nextTabType, delimiter));
        }
        p.nextTabType = QTextOption::LeftTab;
        return;
    case Kw::Intbl:
        p.inTable = on;
        return;
    case Kw::Itap:
        // One level above the limit is let through, so nesting that is too deep stays distinct
        // from the deepest level allowed.
        p.nesting = std::clamp(param, 0, RtfLimits::MaxTableNesting + 1);
        return;
    case Kw::Cbpat:
        p.shading = std::max(param, 0);
        return;
    case Kw::Rtlpar:
        p.direction = Qt::RightToLeft;
        return;
    case Kw::Ltrpar:
        p.direction = Qt::LeftToRight;
        return;
    default:
        return;
    }
    // Compared by address: a change to some other State must not mark the current text's
    // properties as changed.
    if (&s == &state())
        m_propsDirty = true;
}

// Lays a style over the current state without resetting it first; an unknown number changes
// nothing.
void Reader::applyStyle(bool character, int number, int depth)
{
    const QHash<int, Style> &styles = character ? m_charStyles : m_paraStyles;
    const auto it = styles.constFind(number);
    if (it == styles.constEnd())
        return;
    // The base goes first so that the style's own properties override it. The depth limit ends
    // loops such as 1 based on 2 based on 1: started at depth 0, at most nine styles are applied.
    if (it->basedOn >= 0 && it->basedOn != number && depth < 8)
        applyStyle(character, it->basedOn, depth + 1);
    for (const StyleProp &prop : it->props)
        applyProp(state(), prop.kw, prop.param, prop.hasParam);
}

// An index outside the colour table gives an invalid QColor, which the callers here take as "set
// no colour".
QColor Reader::color(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_colors.size())
        return QColor();
    return m_colors[static_cast<std::size_t>(index)];
}

// Recent results are kept with the most recently used in front. The key is the properties alone,
// so whatever changes the font table must clear the list, as finishFontEntry() does.
QTextCharFormat Reader::charFormat(const CharProps &props)
{
    for (auto it = m_formats.begin(); it != m_formats.end(); ++it) {
        if (it->first == props) {
            // Moves the hit to the front and keeps the others in order: A B C with a hit on C
            // becomes C A B. The iterator then points at another entry, hence front().
            std::rotate(m_formats.begin(), it, it + 1);
            return m_formats.front().second;
        }
    }
    QTextCharFormat f;
    const int font = props.font >= 0 ? props.font : m_defaultFont;
    auto it = m_fonts.constFind(font);
    // Text in a symbol font has been decoded to real characters (U+2022 for its bullet):
    // shown in that font it would find glyphs at the wrong places or none, so it takes the
    // document's default font.
    if (it != m_fonts.constEnd() && isSymbolPage(it->codePage))
        it = font == m_defaultFont ? m_fonts.constEnd() : m_fonts.constFind(m_defaultFont);
    // The default font may itself be a symbol font; then no family is set at all.
    if (it != m_fonts.constEnd() && isSymbolPage(it->codePage))
        it = m_fonts.constEnd();
    // Every font costs the layout a look-up of its own: past the limit, text takes the
    // default font.
    if (it != m_fonts.constEnd() && !it->shown && m_fontsShown >= RtfLimits::MaxFonts)
        it = it.key() == m_defaultFont ? m_fonts.constEnd() : m_fonts.constFind(m_defaultFont);
    // The default font is held to the limit as well if it has not been shown yet. Fonts already
    // shown stay usable.
    if (it != m_fonts.constEnd() && !it->shown && m_fontsShown >= RtfLimits::MaxFonts)
        it = m_fonts.constEnd();
    if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
        // A family the system lacks is preceded by its installed stand-in: Qt then takes the
        // stand-in straight away instead of searching its fallbacks, where the style hint
        // would win over the stand-in. The family as written always comes last.
        FontInfo &info = m_fonts[it.key()];
        // Counted once per font, however many formats use it.
        if (!info.shown) {
            info.shown = true;
            ++m_fontsShown;
        }
        if (!info.standInKnown && m_standInLookupsLeft > 0) {
            --m_standInLookupsLeft;
            info.standIn = installedFamilyFor(info.name);
            info.standInKnown = true;
        }
        QStringList families {info.name};
        if (!info.standIn.isEmpty() && info.standIn.compare(info.name, Qt::CaseInsensitive) != 0)
            families.prepend(info.standIn);
        f.setFontFamilies(families);
        f.setProperty(kFamiliesKey, families.join(QLatin1Char(',')));
        if (info.hint != QFont::AnyStyle)
            f.setFontStyleHint(info.hint);
    }
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        f.setFontWeight(QFont::Bold);
    if (props.italic)
        f.setFontItalic(true);
    // Indexed by props.underline, so the order must follow that enumeration's values.
    static const QTextCharFormat::UnderlineStyle underlines[] = {QTextCharFormat::NoUnderline,
        QTextCharFormat::SingleUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashUnderline,
        QTextCharFormat::DashDotLine, QTextCharFormat::DashDotDotLine, QTextCharFormat::WaveUnderline};
    if (props.underline != NoUnderline)
        f.setUnderlineStyle(underlines[props.underline]);
    if (props.strike)
        f.setFontStrikeOut(true);
    // Full capitals win when both are set.
    if (props.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (props.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    const QColor foreground = color(props.foreground);
    if (foreground.isValid())
        f.setForeground(foreground);
    const QColor background = color(props.background);
    if (background.isValid())
        f.setBackground(background);
    if (props.vertical == Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == Subscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!props.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(props.href);
        if (!foreground.isValid())
            f.setForeground(QColor(0, 0, 255));
        if (props.underline == NoUnderline)
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    constexpr std::size_t kFormats = 8;
    // Dropping the last entry drops the one unused for longest.
    if (m_formats.size() == kFormats)
        m_formats.pop_back();
    m_formats.emplace(m_formats.begin(), props, f);
    return f;
}

// Remembers just the last result, which serves runs of paragraphs with equal properties.
// m_blockValid is needed because the first paragraph may equal the initial m_blockProps.
QTextBlockFormat Reader::blockFormat(const ParaProps &p)
{
    if (m_blockValid && p == m_blockProps)
        return m_block;
    QTextBlockFormat f;
    // A paragraph of a given direction without an alignment of its own starts at its leading
    // side (Qt's AlignLeft turns round right to left); with neither, the pane's default holds.
    if (p.alignment != Qt::Alignment())
        f.setAlignment(p.alignment);
    else if (p.direction != Qt::LayoutDirectionAuto)
        f.setAlignment(Qt::AlignLeft);
    const double left = std::max(p.left, 0) / kTwipsPerPixel;
    double indent = p.firstLine / kTwipsPerPixel;
    // The first line may not start left of the margin: \li360\fi-720 is cut to an indent of -360
    // twips.
    if (left + indent < 0)
        indent = -left;
    f.setLeftMargin(left);
    f.setRightMargin(std::max(p.right, 0) / kTwipsPerPixel);
    f.setTextIndent(indent);
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    // With \slmult1, 240 means single spacing: \sl360 gives 150 percent, and \sl2400 would give
    // 1000 but is held to 500. A negative value is a fixed height even with \slmult1, and 0 sets
    // nothing.
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(std::clamp(p.lineSpacing * 100.0 / 240.0, 50.0, 500.0), QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    // RTF measures tab stops from the page's left margin, Qt from where the line starts; the
    // first line's start is the one that counts (list bullets and tabular lines). In a hanging
    // indent the left indent is a stop of its own: the text after a bullet's tab lines up
    // with the paragraph's other lines.
    const double lineStart = left + indent;
    // In twips, \li720\fi-360 starts its first line at 360: a stop at 1440 moves to 1080, one at
    // 360 or less is dropped, and without a stop at 720 the hanging one is added at 360.
    QList<QTextOption::Tab> tabs;
    bool hangingStop = indent < 0;
    for (const QTextOption::Tab &tab : p.tabs) {
        const double position = tab.position - lineStart;
        if (position <= 0)
            continue;
        // Compared loosely, as the two values come from different floating-point sums.
        if (qFuzzyCompare(position, -indent))
            hangingStop = false;
        tabs.append(QTextOption::Tab(position, tab.type, tab.delimiter));
    }
    if (hangingStop)
        tabs.append(QTextOption::Tab(-indent, QTextOption::LeftTab));
    // \tx words may come in any order and the hanging stop is appended last, so the list is put in
    // ascending order here. Equal positions keep the order they were added in.
    std::stable_sort(tabs.begin(), tabs.end(),
        [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    const QColor shading = color(p.shading);
    // Index 0 means no shading, even if the colour table's first entry holds a real colour.
    if (p.shading > 0 && shading.isValid())
        f.setBackground(shading);
    if (p.direction != Qt::LayoutDirectionAuto)
        f.setLayoutDirection(p.direction);
    m_block = f;
    m_blockProps = p;
    m_blockValid = true;
    return f;
}

// Does nothing when no entry is open, so a repeated call is harmless.
void Reader::finishFontEntry()
{
    if (m_fontEntry < 0)
        return;
    m_pageFont = kNoFont;
    FontInfo &font = m_fonts[m_fontEntry];
    QString name;
    // The name's bytes are read in the entry's own code page. A symbol page would turn the letters
    // of the name into signs, so it gives way to the document's page, as does an unset one.
    m_codePages.decode(
        m_fontName, font.codePage != 0 && font.codePage != CodePages::Symbol ? font.codePage : m_docCodePage, name);
    name = name.trimmed();
    // An empty name leaves the one the entry already had.
    if (!name.isEmpty())
        font.name = name;
    // The name decides over the declared page for Symbol, whereas Wingdings and Webdings change
    // page only if the entry was declared as symbol. The prefix test also takes in names such as
    // "Wingdings 2".
    if (font.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        font.codePage = CodePages::Symbol;
    else if (font.codePage == CodePages::Symbol
        && (font.name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)
            || font.name.startsWith(QLatin1String("Webdings"), Qt::CaseInsensitive)))
        font.codePage = CodePages::Wingdings;
    m_fontName.clear();
    m_fontEntry = -1;
    // The remembered formats were made with the font table as it was before this entry.
    m_formats.clear();
}

// Kind 0 is a paragraph style and 1 a character style; an entry of another kind is dropped. A
// number used twice keeps the later entry.
void Reader::finishStyleEntry()
{
    if (m_styleKind == 0)
        m_paraStyles.insert(m_styleNumber, m_styleEntry);
    else if (m_styleKind == 1)
        m_charStyles.insert(m_styleNumber, m_styleEntry);
    // Starts the next entry empty, so it does not take over this one's properties or base.
    m_styleEntry = Style();
}

} // namespace RtfPrivate
