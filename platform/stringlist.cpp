#include "stringlist.h"

#include "errors.h"
#include "files.h"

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
    std::size_t i = 0;
    while (i < size) {
        const char c = data[i];
        if (c == '\n' || c == '\r') {
            m_lines.push_back(Span {start, i - start});
            i += (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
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
