/*
 * Moves bytes with plain system calls, so that a failure keeps its errno. copyFileBytes opens both
 * ends and lets copyOpenFile do the transfer, which leaves closing to its caller; writeNewFile
 * does the same from memory. Both create the target for its owner alone, set the wanted mode once
 * the bytes are in, and remove the target if a step after its creation fails.
 */
#include "checker/copyfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

int copyOpenFile(int in, int out)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        // A write may take less than it was given: of 65536 bytes read, 40000 may go out first and
        // the other 25536 on the next turn.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
    }
}

void writeNewFile(const fs::path &to, const std::string &bytes, mode_t mode)
{
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    int error = out < 0 ? errno : 0;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t put = ::write(out, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR)
            error = errno;
        else if (put > 0)
            done += static_cast<std::size_t>(put);
    }
    if (out >= 0) {
        // Unlike a mode given to open, this one is not narrowed by the process's umask.
        if (error == 0 && ::fchmod(out, mode) != 0)
            error = errno;
        if (::close(out) != 0 && error == 0)
            error = errno;
        if (error != 0)
            ::unlink(to.c_str());
    }
    if (error != 0)
        throw fs::filesystem_error("write", to, std::error_code(error, std::generic_category()));
}

void copyFileBytes(const fs::path &from, const fs::path &to, mode_t mode)
{
    const auto fail = [&](int error) {
        throw fs::filesystem_error("copy", from, to, std::error_code(error, std::generic_category()));
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(errno);
    // A new file only: O_EXCL fails on anything already there, a link to elsewhere included.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (out < 0) {
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(in);
        fail(error);
    }
    int error = copyOpenFile(in, out);
    ::close(in);
    if (error == 0 && ::fchmod(out, mode) != 0)
        error = errno;
    // A network file system may report a write that failed only when the file is closed.
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(to.c_str());
        fail(error);
    }
}
