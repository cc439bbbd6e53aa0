#pragma once
// A regular file opened for reading, the system's part of ReadRegularFile (files.cpp): the
// POSIX twin in files_posix.cpp, the Windows one in files_windows.cpp.

#include <QtGlobal>

#include <cstdint>
#include <string>

class DiscFile
{
public:
    DiscFile() = default;
    ~DiscFile();
    DiscFile(const DiscFile &) = delete;
    DiscFile &operator=(const DiscFile &) = delete;

    /// Opens path when it is a regular file (a disk file on Windows) of at most limit bytes as
    /// the system reports its size, without waiting; false otherwise.
    bool open(const std::string &path, qint64 limit);
    /// The size the system reports (0 for files under /proc, whatever they hold).
    qint64 size() const { return m_size; }
    /// Reads up to most bytes into data: the count read, 0 at the end, -1 on a failure.
    qint64 read(char *data, qint64 most);

private:
    std::intptr_t m_handle = -1;
    qint64 m_size = 0;
};
