// Reading a disc's files on a POSIX system.

#include "platform/text/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads into data (QByteArray or std::string), sized as the file says and grown when it holds
// more (files under /proc report 0), up to one byte past the limit to tell that it is longer.
template <typename Bytes>
bool readRegular(const std::string &path, Bytes &out, qint64 limit)
{
    // Non-blocking open, so that opening a pipe does not wait for a writer; a file that would
    // make a read wait (/proc/kmsg) gives EAGAIN and counts as unreadable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit) {
        ::close(fd);
        return false;
    }
    const qint64 most = limit + 1;
    Bytes data;
    data.resize(qsizetype(std::min<qint64>(info.st_size > 0 ? info.st_size + 1 : 65536, most)));
    qint64 size = 0;
    for (;;) {
        if (size == qint64(data.size())) {
            if (size >= most)
                break;
            data.resize(qsizetype(std::min<qint64>(size * 2, most)));
        }
        const ssize_t got = ::read(fd, data.data() + size, std::size_t(qint64(data.size()) - size));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        size += got;
    }
    ::close(fd);
    if (size > limit)
        return false;
    data.resize(qsizetype(size));
    out = std::move(data);
    return true;
}

} // namespace

bool ReadRegularFile(const std::string &path, QByteArray &out, qint64 limit)
{
    return readRegular(path, out, limit);
}

bool ReadRegularFile(const std::string &path, std::string &out, qint64 limit)
{
    return readRegular(path, out, limit);
}
