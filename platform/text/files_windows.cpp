// A disc's file on Windows: disk files only. A name the catalogue gives may be a device
// ("CON", "NUL", "COM1", "\\.\..."), which could block or never end: only a handle Windows
// reports as a file on a disk is read.

#include "platform/text/files_p.h"

#include "platform/text/nativepath_windows.h"

#include <windows.h>

#include <algorithm>

namespace {

HANDLE handleOf(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

} // namespace

DiscFile::~DiscFile()
{
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        CloseHandle(handleOf(m_handle));
}

bool DiscFile::open(const std::string &path, qint64 limit)
{
    const std::wstring wide = nativePath(path);
    if (isDeviceNamespace(wide))
        return false;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    m_handle = reinterpret_cast<std::intptr_t>(file);
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || !GetFileSizeEx(file, &size) || size.QuadPart > limit)
        return false;
    m_size = size.QuadPart;
    return true;
}

qint64 DiscFile::read(char *data, qint64 most)
{
    DWORD read = 0;
    const DWORD want = DWORD(std::min<qint64>(most, qint64(1) << 30));
    if (!ReadFile(handleOf(m_handle), data, want, &read, nullptr))
        return -1;
    return read;
}
