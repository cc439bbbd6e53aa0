#include "stringlist.h"

#include "errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the whole regular file at path; false when it can't be opened or read. Only regular
// files are read: a folder can't be, and a device or pipe on a disc could block or never end.
bool readWholeFile(const std::string &path, std::string &out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    if (info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        // Nothing after a NUL byte is part of the text: stop reading there.
        const void *nul = std::memchr(chunk, 0, static_cast<std::size_t>(got));
        if (nul) {
            data.append(chunk, static_cast<const char *>(nul) - chunk);
            break;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

} // namespace

void TStringList::LoadFromFile(const std::string &path)
{
    std::string data;
    if (!readWholeFile(path, data))
        throw EFOpenError(path);
    SetText(data);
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
