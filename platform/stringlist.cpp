#include "stringlist.h"

#include "errors.h"
#include "files.h"

#include <cstring>

void TStringList::LoadFromFile(const std::string &path)
{
    QByteArray data;
    if (!ReadRegularFile(path, data))
        throw EFOpenError(path);
    SetText(std::string_view(data.constData(), std::size_t(data.size())));
}

void TStringList::SetText(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    m_text.assign(text);
    m_lines.clear();
    const char *const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t start = 0;
    std::size_t lfAt = 0; // the next LF at or after start; size when there is none
    bool lfKnown = false;
    while (start < size) {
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
            m_lines.push_back(Span {start, crAt - start});
            start = crAt + 1 == lfAt ? lfAt + 1 : crAt + 1; // CR LF is one line end
        } else if (lfAt < size) {
            m_lines.push_back(Span {start, lfAt - start});
            start = lfAt + 1;
        } else {
            break;
        }
    }
    if (start < size)
        m_lines.push_back(Span {start, size - start});
}

void TStringList::Add(std::string_view line)
{
    m_lines.push_back(Span {m_text.size(), line.size()});
    m_text.append(line);
}
