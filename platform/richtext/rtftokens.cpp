// The tokenizer: control words and symbols, text, groups, and skipping what is not shown.

#include "platform/richtext/rtfreader_p.h"

namespace RtfPrivate {

void Reader::readControl()
{
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return;
    const char c = m_data[m_pos];
    if (!isAlpha(c)) {
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_size && hexValue(m_data[m_pos]) >= 0) {
                value = value * 16 + hexValue(m_data[m_pos]);
                ++m_pos;
                ++digits;
            }
            m_ignorable = false;
            if (digits == 0)
                return;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            const char byte = static_cast<char>(value);
            textBytes(&byte, 1);
            return;
        }
        if (c == '*') {
            m_ignorable = true;
            return;
        }
        m_ignorable = false;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        controlSymbol(c);
        return;
    }

    const qsizetype wordStart = m_pos;
    while (m_pos < m_size && isAlpha(m_data[m_pos]))
        ++m_pos;
    const qsizetype wordLength = m_pos - wordStart;
    bool tooLong = wordLength > RtfLimits::MaxWordLength;

    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    int digits = 0;
    if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
        if (digits < RtfLimits::MaxParameterDigits)
            value = value * 10 + (m_data[m_pos] - '0');
        ++digits;
        ++m_pos;
        hasParam = true;
    }
    if (digits > RtfLimits::MaxParameterDigits)
        tooLong = true;
    if (tooLong)
        note(RtfError::WordTooLong, wordStart - 1);
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    value = std::min<qint64>(value, 2147483647);
    const int param = static_cast<int>(negative ? -value : value);

    const bool ignorable = m_ignorable;
    m_ignorable = false;
    const Keyword &word = tooLong ? unknownKeyword()
                                  : lookup(std::string_view(m_data + wordStart, static_cast<std::size_t>(wordLength)));

    if (word.word == Kw::Bin) {
        qint64 length = hasParam ? std::max(param, 0) : 0;
        if (length > m_size - m_pos) {
            note(RtfError::BinTooLarge, wordStart - 1);
            length = m_size - m_pos;
        }
        if (m_skip > 0)
            --m_skip;
        else if (state().dest == Dest::Picture)
            m_picture.data.append(m_data + m_pos, static_cast<qsizetype>(length));
        m_pos += static_cast<qsizetype>(length);
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    controlWord(word, param, hasParam, ignorable);
}

void Reader::readText()
{
    m_ignorable = false;
    const qsizetype start = m_pos;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '\\' || c == '{' || c == '}' || (static_cast<unsigned char>(c) < ' ' && c != '\t'))
            break;
        ++m_pos;
    }
    qsizetype from = start;
    if (m_skip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skip, m_pos - from);
        from += skipped;
        m_skip -= static_cast<int>(skipped);
    }
    if (from < m_pos)
        textBytes(m_data + from, m_pos - from);
}

// Skips to the "}" that closes the group whose "{" came last, honouring \bin data and escaped
// braces. Returns false when the input ends first.
bool Reader::skipBalanced()
{
    int depth = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\' && m_pos < m_size) {
            if (!isAlpha(m_data[m_pos])) {
                ++m_pos;
                continue;
            }
            const qsizetype wordStart = m_pos;
            while (m_pos < m_size && isAlpha(m_data[m_pos]))
                ++m_pos;
            if (std::string_view(m_data + wordStart, static_cast<std::size_t>(m_pos - wordStart)) != "bin")
                continue;
            qint64 length = 0;
            int digits = 0;
            while (m_pos < m_size && isDigit(m_data[m_pos])) {
                if (digits++ < RtfLimits::MaxParameterDigits)
                    length = length * 10 + (m_data[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos < m_size && m_data[m_pos] == ' ')
                ++m_pos;
            m_pos += static_cast<qsizetype>(std::min<qint64>(length, m_size - m_pos));
        }
    }
    return false;
}

void Reader::skipGroupRest()
{
    if (m_states.size() <= 1)
        return; // never the document itself
    if (skipBalanced())
        closeGroup();
}

void Reader::openGroup()
{
    m_ignorable = false;
    m_skip = 0;
    if (m_states.size() >= static_cast<std::size_t>(RtfLimits::MaxDepth)) {
        // Mail programs that wrap HTML leave groups open by the thousand: deeper groups are
        // read as part of the deepest one, in its state, so their text stays.
        note(RtfError::TooDeep, m_pos - 1);
        if (m_overflow++ == 0) {
            m_overflowBase = state();
            state().styleEntry = false;
            state().pictureGroup = false;
        }
        return;
    }
    if (m_states.empty()) {
        m_states.emplace_back();
        return;
    }
    State child = m_states.back();
    child.styleEntry = false;
    child.pictureGroup = false;
    m_states.push_back(std::move(child));
    if (state().dest == Dest::StyleSheet && static_cast<int>(m_states.size()) == m_styleSheetDepth + 1) {
        state().styleEntry = true;
        m_styleEntry = Style();
        m_styleNumber = 0;
        m_styleKind = 0;
    }
    m_propsDirty = true;
}

void Reader::closeGroup()
{
    m_skip = 0;
    m_ignorable = false;
    if (m_states.empty()) {
        note(RtfError::UnbalancedGroups, m_pos - 1);
        return;
    }
    if (m_overflow > 0) {
        closeOverflowGroup();
        return;
    }
    State &closing = state();
    const int depth = static_cast<int>(m_states.size());
    if (closing.dest == Dest::FontTable && (depth == m_fontTableDepth + 1 || depth == m_fontTableDepth))
        finishFontEntry();
    if (closing.styleEntry)
        finishStyleEntry();
    if (m_states.size() == 1) {
        finishDocument();
        m_states.pop_back();
        return;
    }
    State &parent = m_states[m_states.size() - 2];
    if (closing.dest == Dest::Numbering || closing.dest == Dest::NumberingBefore
        || closing.dest == Dest::NumberingAfter)
        parent.para.numbering = closing.para.numbering;
    if (depth == m_fontTableDepth)
        m_fontTableDepth = -1;
    if (depth == m_styleSheetDepth)
        m_styleSheetDepth = -1;
    const bool picture = closing.pictureGroup;
    const bool pictureShown = closing.pictureShown;
    m_states.pop_back();
    m_propsDirty = true;
    if (picture)
        finishPicture(pictureShown);
}

// A group past the depth limit ends. The state of the group around it is known when the
// closing group changed nothing (the state stays) or when only the closing group did (the
// deepest group's state comes back). Otherwise the deepest group's state comes back too: the
// formatting of the groups in between ends early, and what their destinations held (a field's
// link, a picture) may end with it, but the text that follows is shown, not lost.
void Reader::closeOverflowGroup()
{
    const qsizetype level = m_overflow--;
    if (m_overflow > 0 && m_overflowChanged < level)
        return;
    State &closing = state();
    State restored = m_overflowBase;
    if (m_overflow > 0) { // a group inside the deepest one
        restored.styleEntry = false;
        restored.pictureGroup = false;
    }
    if (closing.dest == Dest::Numbering || closing.dest == Dest::NumberingBefore
        || closing.dest == Dest::NumberingAfter)
        restored.para.numbering = closing.para.numbering;
    const bool picture = closing.pictureGroup;
    const bool pictureShown = closing.pictureShown;
    closing = std::move(restored);
    m_overflowChanged = 0;
    m_propsDirty = true;
    if (picture)
        finishPicture(pictureShown);
}

} // namespace RtfPrivate
