#include "platform/text/stringlist.h"

#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls lineStart(offset) for the start of every line of text (which holds no NUL).
template <typename LineStart>
void forEachLine(std::string_view text, LineStart lineStart)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    std::size_t lfAt = 0; // the next LF at or after start; size when there is none
    bool lfKnown = false;
    while (start < size) {
        lineStart(start);
        // memchr scans far faster than a byte loop. The LF found is kept while CR-only line
        // ends come before it, so text without LF is still scanned once.
        if (!lfKnown || lfAt < start) {
            const void *lf = std::memchr(data + start, '\n', size - start);
            lfAt = lf ? std::size_t(static_cast<const char *>(lf) - data) : size;
            lfKnown = true;
        }
        const void *cr = std::memchr(data + start, '\r', lfAt - start);
        if (cr) {
            const std::size_t crAt = std::size_t(static_cast<const char *>(cr) - data);
            start = crAt + 1 == lfAt ? lfAt + 1 : crAt + 1; // CR LF is one line end
        } else {
            start = lfAt + 1; // past the end when the last line has no line end
        }
    }
}

} // namespace

void TStringList::LoadFromFile(const std::string &path)
{
    std::string data;
    if (!ReadRegularFile(path, data))
        throw EFOpenError(path);
    takeText(std::move(data));
}

void TStringList::SetText(std::string_view text)
{
    takeText(std::string(text.substr(0, text.find('\0'))));
}

void TStringList::takeText(std::string &&text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    m_text = std::move(text);
    m_starts.clear();
    m_blockFirst.clear();
    m_asItIs.clear();
    // Counted first, so that the index is allocated once at its size.
    std::size_t count = 0;
    forEachLine(m_text, [&](std::size_t) { ++count; });
    m_starts.reserve(count);
    m_asItIs.reserve(count);
    forEachLine(m_text, [&](std::size_t offset) { addStart(offset, false); });
}

void TStringList::Add(std::string_view line)
{
    addStart(m_text.size(), true);
    m_text.append(line);
}

void TStringList::addStart(std::size_t offset, bool asItIs)
{
    const std::size_t block = offset >> kBlockBits;
    while (m_blockFirst.size() <= block)
        m_blockFirst.push_back(m_starts.size());
    m_starts.push_back(std::uint16_t(offset & ((std::size_t(1) << kBlockBits) - 1)));
    m_asItIs.push_back(asItIs);
}

std::size_t TStringList::start(std::size_t i) const
{
    // The last block whose first line is i or before: the block line i starts in.
    const auto after = std::upper_bound(m_blockFirst.begin(), m_blockFirst.end(), i);
    const std::size_t block = std::size_t(after - m_blockFirst.begin()) - 1;
    return (block << kBlockBits) + m_starts[i];
}

std::string_view TStringList::line(std::size_t i) const
{
    const std::size_t from = start(i);
    std::size_t to = i + 1 < m_starts.size() ? start(i + 1) : m_text.size();
    if (!m_asItIs[i]) {
        // What lies between a read line and the next is its line end: LF, CR or CR LF.
        if (to > from && m_text[to - 1] == '\n')
            --to;
        if (to > from && m_text[to - 1] == '\r')
            --to;
    }
    return std::string_view(m_text).substr(from, to - from);
}
