// Lists and fields: paragraph numbering (bullets, numbers, letters, roman numbers) and the
// targets of hyperlink fields.

#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>

namespace RtfPrivate {

namespace {

// Works greedily from the largest part down. The subtractive pairs are parts of their own, so 1994
// takes m, cm, xc and iv and gives "mcmxciv".
QString romanNumber(int value, bool upper)
{
    static const struct
    {
        int value;
        const char *text;
    } parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"},
        {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString text;
    // A number outside 1 to 3999 shows as the nearest end: 0 gives "i". The upper bound also keeps
    // the loop to three m's at most.
    value = std::clamp(value, 1, 3999);
    for (const auto &part : parts) {
        while (value >= part.value) {
            text += QLatin1String(part.text);
            value -= part.value;
        }
    }
    return upper ? text.toUpper() : text;
}

// Counts a to z, then aa, ab and so on, building the text from its last letter. For 28: 27 % 26
// gives "b", 27 / 26 leaves 1, which gives "a" in front: "ab".
QString letterNumber(int value, bool upper)
{
    QString text;
    // With 0 or less the loop would not run and the number would be empty; it shows as "a"
    // instead.
    value = std::max(value, 1);
    while (value > 0) {
        // These digits run from 1 to 26 with no zero, so one is taken off before each division.
        // Without this, 26 would come out as "ba" instead of "z".
        --value;
        text.prepend(QChar((upper ? 'A' : 'a') + value % 26));
        value /= 26;
    }
    return text;
}

} // namespace

void Reader::numberingWord(Kw kw, int param)
{
    Numbering &n = state().para.numbering;
    // A bullet stays a bullet, and a continuation paragraph (Word 97 writes \pnlvlcont with the
    // list's number style) goes on in the list without a number of its own.
    const bool styled = n.kind != NumberKind::Bullet && n.kind != NumberKind::Continue;
    switch (kw) {
    case Kw::Pnlvl:
        // Levels 1 to 9 in the document become 0 to 8, the indexes of m_counters.
        n.level = std::clamp(param, 1, 9) - 1;
        break;
    case Kw::Pnlvlblt:
        n.kind = NumberKind::Bullet;
        break;
    case Kw::Pnlvlbody:
        // A number style set before \pnlvlbody is kept: \pnucrm\pnlvlbody stays roman. Only a
        // paragraph with no kind yet becomes decimal.
        if (n.kind == NumberKind::None)
            n.kind = NumberKind::Decimal;
        break;
    case Kw::Pnlvlcont:
        n.kind = NumberKind::Continue;
        break;
    case Kw::Pndec:
        if (styled)
            n.kind = NumberKind::Decimal;
        break;
    case Kw::Pnucltr:
        if (styled)
            n.kind = NumberKind::UpperLetter;
        break;
    case Kw::Pnlcltr:
        if (styled)
            n.kind = NumberKind::LowerLetter;
        break;
    case Kw::Pnucrm:
        if (styled)
            n.kind = NumberKind::UpperRoman;
        break;
    case Kw::Pnlcrm:
        if (styled)
            n.kind = NumberKind::LowerRoman;
        break;
    case Kw::Pnstart:
        n.start = std::clamp(param, 0, 32767);
        break;
    case Kw::Pnf:
        n.font = param;
        state().chars.font = param; // the texts before and after are in this font
        break;
    case Kw::Pntxtb:
        // The settings may already hold a text; the new one replaces it instead of being added to
        // it.
        n.before.clear();
        state().dest = Dest::NumberingBefore;
        break;
    case Kw::Pntxta:
        n.after.clear();
        state().dest = Dest::NumberingAfter;
        break;
    default:
        break;
    }
}

// Tested by exclusion: a kind added to NumberKind counts unless it is named here.
bool isCounted(NumberKind kind)
{
    return kind != NumberKind::None && kind != NumberKind::Continue && kind != NumberKind::Bullet;
}

// Advances the counters for a numbered paragraph and gives its number. A list starts again
// after a paragraph without numbering; a level starts again below a higher one.
int Reader::nextNumber(const Numbering &n)
{
    const int level = std::clamp(n.level, 0, 9);
    if (!m_lastParaNumbered)
        std::fill(std::begin(m_counters), std::end(m_counters), 0);
    // Every field of Numbering is compared, so a change of the text after the number alone, from
    // "." to ")", begins another list.
    if (!(m_levelNumbering[level] == n)) {
        m_counters[level] = 0; // another list at this level
        m_levelNumbering[level] = n;
    }
    int &counter = m_counters[level];
    // A counter at 0 takes the list's start value, a running one goes up by one: with a start of 3
    // the numbers are 3, 4, 5. The cap keeps the addition from overflowing.
    counter = counter == 0 ? n.start : std::min(counter + 1, 1 << 30);
    const int number = counter;
    // After counters 2, 3 a new number at level 0 leaves 3, 0, so the next paragraph one level
    // down begins at its start value. At level 9 the range is empty.
    std::fill(std::begin(m_counters) + level + 1, std::end(m_counters), 0);
    return number;
}

// \pn numbering of a paragraph that brings no \pntext of its own.
void Reader::insertNumber()
{
    const Numbering &n = state().para.numbering;
    // Leaving before nextNumber matters: a hidden paragraph, or one that has its number, must not
    // advance the counters.
    if (n.kind == NumberKind::None || n.kind == NumberKind::Continue || m_paraHasNumber || state().chars.hidden)
        return;
    QString text = n.before;
    if (n.kind == NumberKind::Bullet) {
        // A bullet's own character is its text before; U+2022 stands in when none was given.
        if (text.isEmpty())
            text = QString(QChar(0x2022));
    } else {
        const int counter = nextNumber(n);
        switch (n.kind) {
        case NumberKind::UpperLetter:
            text += letterNumber(counter, true);
            break;
        case NumberKind::LowerLetter:
            text += letterNumber(counter, false);
            break;
        case NumberKind::UpperRoman:
            text += romanNumber(counter, true);
            break;
        case NumberKind::LowerRoman:
            text += romanNumber(counter, false);
            break;
        default:
            text += QString::number(counter);
            break;
        }
    }
    text += n.after;
    text += QLatin1Char('\t');
    sanitize(text, !building());
    CharProps props = state().chars;
    // Only the copy in props gets the numbering font; the state keeps its own for the paragraph's
    // text.
    if (n.font >= 0)
        props.font = n.font;
    // Capitals are made in the text itself, so even a lower-case "a." shows as "A." here.
    if (props.caps)
        text = std::move(text).toUpper();
    flushText();
    if (building())
        m_cursor.insertText(text, charFormat(props));
    else
        textTarget() += text;
    m_paraHasNumber = true;
    m_paraNumbered = true;
}

// The target of a HYPERLINK field instruction: its address, with "#" and the \l location
// when one is given. Empty for other fields.
QString Reader::hyperlinkTarget(const QString &instruction)
{
    const QString s = instruction.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipSpaces = [&] {
        while (i < n && s.at(i).isSpace())
            ++i;
    };
    // Reads one quoted or bare argument; i must be inside s and not at a space. An unclosed quote
    // takes the rest and leaves i one past n, which is why callers test i >= n.
    auto readArgument = [&] {
        QString arg;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && s.at(i) != QLatin1Char('"')) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < n
                    && (s.at(i + 1) == QLatin1Char('"') || s.at(i + 1) == QLatin1Char('\\')))
                    ++i;
                arg += s.at(i++);
            }
            ++i;
        } else {
            while (i < n && !s.at(i).isSpace())
                arg += s.at(i++);
        }
        return arg;
    };
    skipSpaces();
    // The bounds test comes first because readArgument looks at s.at(i) at once.
    if (i >= n || readArgument().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString address;
    QString location;
    enum
    {
        Address,
        Location,
        Ignored
    } next
        = Address;
    for (;;) {
        skipSpaces();
        if (i >= n)
            break;
        if (s.at(i) == QLatin1Char('\\') && i + 1 < n) {
            const QChar option = s.at(i + 1).toLower();
            i += 2;
            // next tells what the coming argument is for. The arguments of \o and \t are dropped;
            // any other option leaves next alone, so in \n "page.htm" the text is still the
            // address.
            next = option == QLatin1Char('l')                                ? Location
                : (option == QLatin1Char('o') || option == QLatin1Char('t')) ? Ignored
                                                                             : next;
            continue;
        }
        const QString arg = readArgument();
        if (next == Location)
            location = arg;
        else if (next == Address && address.isEmpty())
            address = arg;
        next = Address;
    }
    // "page.htm" \l "part2" gives page.htm#part2; a location alone gives "#part2", a place in the
    // document itself.
    if (!location.isEmpty())
        return address + QLatin1Char('#') + location;
    return address;
}

} // namespace RtfPrivate
