// Reading a disc's files on Windows: disk files only. A name the catalogue gives may be a
// device ("CON", "NUL", "COM1", "\\.\..."), which could block or never end: only a handle
// Windows reports as a file on a disk is read, and never past the limit.

#include "platform/text/files.h"

#include "platform/text/nativepath_windows.h"

#include <windows.h>

#include <algorithm>

namespace {

struct Handle
{
    HANDLE handle;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// Reads into data (QByteArray or std::string), sized as the file says and grown when it holds
// more, up to one byte past the limit to tell that it is longer.
template <typename Bytes>
bool readRegular(const std::string &path, Bytes &out, qint64 limit)
{
    const std::wstring wide = nativePath(path);
    if (isDeviceNamespace(wide))
        return false;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    const Handle file {CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE || GetFileType(file.handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandle(file.handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || !GetFileSizeEx(file.handle, &size) || size.QuadPart > limit)
        return false;
    const qint64 most = limit + 1;
    Bytes data;
    data.resize(qsizetype(std::min<qint64>(size.QuadPart > 0 ? size.QuadPart + 1 : 65536, most)));
    qint64 got = 0;
    for (;;) {
        if (got == qint64(data.size())) {
            if (got >= most)
                break;
            data.resize(qsizetype(std::min<qint64>(got * 2, most)));
        }
        DWORD read = 0;
        const DWORD want = DWORD(std::min<qint64>(qint64(data.size()) - got, 1 << 30));
        if (!ReadFile(file.handle, data.data() + got, want, &read, nullptr))
            return false;
        if (read == 0)
            break;
        got += read;
    }
    if (got > limit)
        return false;
    data.resize(qsizetype(got));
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
