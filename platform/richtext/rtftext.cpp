// Text: bytes decoded in their font's code page, characters, runs of one format written
// within the limits of the layout's work, and the paragraphs they make.

#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>

namespace RtfPrivate {

namespace {

// A place where Qt may break a line: after blanks and dashes, and between the characters of
// the scripts written without spaces (from U+2E80 on).
bool breaksWord(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '-' || c == 0x2028 || c == 0x200B
        || (c >= 0x2E80 && !QChar::isSurrogate(c));
}

} // namespace

int Reader::codePageOf(int font) const
{
    if (font < 0)
        font = m_defaultFont;
    if (font == m_pageFont && m_docCodePage == m_pageDocument)
        return m_page;
    m_pageFont = font;
    m_pageDocument = m_docCodePage;
    m_page = fontCodePage(font);
    return m_page;
}

int Reader::fontCodePage(int font) const
{
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_docCodePage;
}

// Makes the body ready for text in the current group's formatting.
void Reader::bodyPrepare()
{
    if (!m_paraStarted)
        beginParagraph(tableLevel(state().para));
    if (m_propsDirty) {
        if (!(state().chars == m_runProps)) {
            flushText();
            m_runProps = state().chars;
        }
        m_propsDirty = false;
    }
}

void Reader::textBytes(const char *data, qsizetype length)
{
    State &s = state();
    switch (s.dest) {
    case Dest::Body: {
        if (s.chars.hidden)
            return;
        bodyPrepare();
        const int codePage = codePageOf(state().chars.font);
        if (codePage != m_bytesCodePage && !m_bytes.isEmpty())
            decodePending();
        m_bytesCodePage = codePage;
        m_bytes.append(data, length);
        return;
    }
    case Dest::FieldInst:
        if (s.field >= 0)
            m_codePages.decode(
                QByteArrayView(data, length), codePageOf(s.chars.font), m_fields[static_cast<std::size_t>(s.field)]);
        return;
    case Dest::FontTable:
        for (qsizetype i = 0; i < length; ++i) {
            if (data[i] == ';')
                finishFontEntry();
            else if (m_fontEntry >= 0 && m_fontName.size() < 256)
                m_fontName.append(data[i]);
        }
        return;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < length; ++i) {
            if (data[i] != ';')
                continue;
            const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
            m_colors.push_back(
                automatic ? QColor() : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
            m_formats.clear();
            m_blockValid = false;
        }
        return;
    case Dest::Picture:
        for (qsizetype i = 0; i < length; ++i) {
            const int nibble = hexValue(data[i]);
            if (nibble < 0)
                continue;
            if (m_picture.nibble < 0) {
                m_picture.nibble = nibble;
            } else {
                m_picture.data.append(static_cast<char>(m_picture.nibble * 16 + nibble));
                m_picture.nibble = -1;
            }
        }
        return;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter: {
        QString &text = s.dest == Dest::NumberingBefore ? s.para.numbering.before : s.para.numbering.after;
        if (text.size() < 32)
            m_codePages.decode(QByteArrayView(data, std::min<qsizetype>(length, 32)), codePageOf(s.chars.font), text);
        return;
    }
    case Dest::StyleSheet:
    case Dest::Numbering:
    case Dest::Drop:
        return;
    }
}

void Reader::textChar(char32_t c)
{
    State &s = state();
    // Symbol fonts reached through \u use the private-use mirror of their glyph numbers.
    if (c >= 0xF020 && c <= 0xF0FF) {
        const int codePage = codePageOf(s.chars.font);
        if (isSymbolPage(codePage)) {
            const char byte = static_cast<char>(c - 0xF000);
            QString mapped;
            m_codePages.decode(QByteArrayView(&byte, 1), codePage, mapped);
            c = mapped.at(0).unicode();
        }
    }
    QString *target = nullptr;
    switch (s.dest) {
    case Dest::Body:
        if (s.chars.hidden)
            return;
        bodyPrepare();
        decodePending();
        target = &m_text;
        break;
    case Dest::FieldInst:
        if (s.field >= 0)
            target = &m_fields[static_cast<std::size_t>(s.field)];
        break;
    case Dest::NumberingBefore:
        target = &s.para.numbering.before;
        break;
    case Dest::NumberingAfter:
        target = &s.para.numbering.after;
        break;
    default:
        break;
    }
    if (!target)
        return;
    if (c > 0xFFFF) {
        const char32_t ucs4[1] = {c};
        target->append(QString::fromUcs4(ucs4, 1));
    } else {
        target->append(QChar(static_cast<char16_t>(c)));
    }
}

void Reader::decodePending()
{
    if (m_bytes.isEmpty())
        return;
    m_codePages.decode(m_bytes, m_bytesCodePage, m_text);
    m_bytes.resize(0); // keeps the buffer for the next run
}

// Characters that would change the document's structure or are not text become harmless:
// control characters go, the paragraph separator becomes a line break (a line end when
// lineEnds is set, for text without a document), the object and frame markers and lone
// surrogates become U+FFFD.
void sanitize(QString &text, bool lineEnds)
{
    const qsizetype n = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype first = 0; // most text needs nothing: find the first character that does
    while (first < n) {
        const char16_t c = chars[first];
        if ((c < 0x20 && c != '\t') || c == 0x2028 || c == 0x2029 || c >= 0xD800)
            break;
        ++first;
    }
    if (first == n)
        return;
    QChar *begin = text.data();
    QChar *out = begin + first;
    for (qsizetype i = first; i < n; ++i) {
        char16_t c = begin[i].unicode();
        if (c < 0x20 && c != '\t')
            continue;
        if (c == 0x2029 || c == 0x2028)
            c = lineEnds ? u'\n' : u'\u2028';
        else if (c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFE || c == 0xFFFF)
            c = 0xFFFD;
        else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(begin[i + 1].unicode())) {
                *out++ = QChar(c);
                c = begin[++i].unicode();
            } else {
                c = 0xFFFD;
            }
        } else if (QChar::isLowSurrogate(c)) {
            c = 0xFFFD;
        }
        *out++ = QChar(c);
    }
    text.truncate(out - begin);
}

void Reader::flushText()
{
    decodePending();
    if (m_text.isEmpty())
        return;
    if (!m_stopped) {
        sanitize(m_text, !building());
        if (m_runProps.caps) // shown in capitals, so the document's text and the text alone say so too
            m_text = std::move(m_text).toUpper();
        writeText(m_text);
    }
    m_text.resize(0);
}

// Adds a run of text to the document within the limits of the layout's work (rtfreader.h):
// break opportunities in long words, new blocks for long paragraphs, and the end of the
// document once its estimated height passes the limit.
void Reader::writeText(const QString &text)
{
    const LineEstimate line = lineEstimate(m_runProps, state().para);
    const double room = RtfLimits::MaxHeight - m_height
        - std::accumulate(m_tables.begin(), m_tables.end(), 0.0,
            [](double sum, const TableCtx &t) { return sum + std::max(t.rowHeight, t.cellHeight); });
    double lines = 0;
    const qsizetype n = text.size();
    QString piece;
    piece.reserve(std::min<qsizetype>(n, RtfLimits::MaxParagraphCharacters) + 64);
    auto write = [&] {
        if (piece.isEmpty())
            return;
        if (building())
            m_cursor.insertText(piece, charFormat(m_runProps));
        else
            textTarget() += piece;
        piece.resize(0);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!QChar::isLowSurrogate(c)) {
            if (lines * line.height > room) {
                m_stopped = true;
                break;
            }
            // Many tabs go on in a new block at a line break, or at the limit when none comes.
            const bool lineBreak = c == '\n' || c == 0x2028;
            if (lineBreak && m_blockTabs >= RtfLimits::MaxParagraphTabs / 4) {
                write();
                continueBlock();
                lines += 1;
                continue;
            }
            if (m_blockCharacters >= RtfLimits::MaxParagraphCharacters || m_blockTabs >= RtfLimits::MaxParagraphTabs) {
                write();
                continueBlock();
            }
            if (breaksWord(c)) {
                m_wordCharacters = 0;
            } else if (++m_wordCharacters > RtfLimits::MaxWordCharacters) {
                piece += QChar(0x200B);
                m_wordCharacters = 1;
            }
            ++m_blockCharacters;
            if (c == '\t')
                ++m_blockTabs;
            // A tab may carry the text to a stop past the line's end, so it may take a line.
            lines += c == '\n' || c == 0x2028 || c == '\t' ? 1 : 1 / line.characters;
        }
        piece += QChar(c);
    }
    write();
    heightTarget() += lines * line.height;
}

// The paragraph goes on in a new block with the same formats.
void Reader::continueBlock()
{
    if (building()) {
        m_cursor.setBlockFormat(blockFormat(state().para));
        m_cursor.insertBlock();
    } else {
        textTarget() += QLatin1Char('\n');
    }
    m_blockCharacters = 0;
    m_blockTabs = 0;
    m_wordCharacters = 0;
    countBlock();
}

LineEstimate Reader::lineEstimate(const CharProps &chars, const ParaProps &para) const
{
    const double size = chars.halfPoints * 2 / 3.0; // pixels at 96 per inch
    double height = size * 1.25;
    if (para.lineSpacing > 0 && para.lineMultiple)
        height *= std::clamp(para.lineSpacing / 240.0, 0.5, 5.0);
    else if (para.lineSpacing > 0)
        height = std::max(height, para.lineSpacing / kTwipsPerPixel);
    else if (para.lineSpacing < 0)
        height = -para.lineSpacing / kTwipsPerPixel;
    double width = RtfLimits::LayoutWidth
        - (std::max(para.left, 0) + std::max(para.right, 0) + std::max(para.firstLine, 0)) / kTwipsPerPixel;
    if (!m_tables.empty()) {
        const TableCtx &table = m_tables.back();
        width /= std::max(building() ? table.table->columns() : table.text.columns, 1);
    }
    return {std::max(height, 1.0), std::max(std::floor(width / size), 1.0)};
}

// Where the estimated height of what is written now adds up: the current cell or the document.
double &Reader::heightTarget()
{
    return m_tables.empty() ? m_height : m_tables.back().cellHeight;
}

bool Reader::overLimits() const
{
    double height = m_height;
    for (const TableCtx &table : m_tables)
        height += std::max(table.rowHeight, table.cellHeight);
    return height > RtfLimits::MaxHeight || m_blocks >= RtfLimits::MaxParagraphs || m_cells > RtfLimits::MaxCells;
}

// A block ends: its margins and the height of an empty line count.
void Reader::countBlock()
{
    const ParaProps &para = state().para;
    heightTarget() += (para.before + para.after) / kTwipsPerPixel + lineEstimate(state().chars, para).height;
    ++m_blocks;
}

void Reader::appendMoreMarker()
{
    if (!building()) {
        if (!m_plain->isEmpty() && !m_plain->endsWith(QLatin1Char('\n')))
            *m_plain += QLatin1Char('\n');
        *m_plain += moreMarker() + QLatin1Char('\n');
        return;
    }
    m_cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontItalic(true);
    m_cursor.insertBlock(QTextBlockFormat(), format);
    m_cursor.insertText(moreMarker(), format);
}

int Reader::tableLevel(const ParaProps &p)
{
    if (!p.inTable)
        return 0;
    int level = p.nesting > 0 ? p.nesting : 1;
    if (level > RtfLimits::MaxTableNesting) {
        note(RtfError::TableTooLarge, m_pos);
        level = RtfLimits::MaxTableNesting;
    }
    return level;
}

void Reader::beginParagraph(int level)
{
    m_paraStarted = true;
    syncTables(level);
    // Qt applies a block's top margin only below another block, never right below a table:
    // a paragraph with space before keeps the structural block after the table above it.
    if (m_afterTable && !m_blockPending && state().para.before > 0)
        m_blockPending = true;
    m_afterTable = false;
    if (m_blockPending) {
        if (building())
            m_cursor.insertBlock();
        m_blockPending = false;
    } else if (m_lineEndPending) {
        textTarget().chop(1); // the paragraph goes on in the block of the one before
    }
    m_lineEndPending = false;
    m_blockCharacters = 0;
    m_blockTabs = 0;
    m_wordCharacters = 0;
    m_paraStart = building() ? m_cursor.position() : textTarget().size();
    insertNumber();
}

// Gives the paragraph that ends its formats: the block's, and the characters' for the
// height of an empty line.
void Reader::finishBlock()
{
    flushText();
    countBlock();
    if (building()) {
        m_cursor.setBlockFormat(blockFormat(state().para));
        CharProps props = state().chars;
        props.href.clear();
        m_cursor.setBlockCharFormat(charFormat(props));
    } else {
        textTarget() += QLatin1Char('\n');
        m_lineEndPending = true;
    }
    // A paragraph numbered by its own \pntext still counts for the ones that follow.
    const Numbering &n = state().para.numbering;
    if (isCounted(n.kind) && !m_paraNumbered)
        nextNumber(n);
    m_lastParaNumbered = n.kind != NumberKind::None;
    m_paraStarted = false;
    m_paraHasNumber = false;
    m_paraNumbered = false;
}

void Reader::endParagraph()
{
    if (!m_paraStarted)
        beginParagraph(tableLevel(state().para));
    finishBlock();
    m_blockPending = true;
}

} // namespace RtfPrivate
