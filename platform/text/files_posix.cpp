// A disc's regular file on a POSIX system.

#include "platform/text/files_p.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DiscFile::~DiscFile()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

bool DiscFile::open(const std::string &path, qint64 limit)
{
    // Non-blocking open, so that opening a pipe does not wait for a writer; a file that would
    // make a read wait (/proc/kmsg) gives EAGAIN and counts as unreadable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    m_handle = fd;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return false;
    m_size = info.st_size;
    return true;
}

qint64 DiscFile::read(char *data, qint64 most)
{
    for (;;) {
        const ssize_t got = ::read(int(m_handle), data, std::size_t(most));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}
