#pragma once
// A path as the launcher holds it (bytes: UTF-8 when they are valid UTF-8, else Windows-1252,
// as every text is shown) made into the wide path Windows' file functions take, with "\"
// between its folders. Windows only.

#include "platform/text/bytes.h"

#include <algorithm>
#include <string>

inline std::wstring nativePath(const std::string &path)
{
    std::wstring wide = toDisplay(path).toStdWString();
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

/// Names in Windows' device namespaces ("\\.\PhysicalDrive0", "\\?\...") are never disc files.
inline bool isDeviceNamespace(const std::wstring &path)
{
    return path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'.' || path[2] == L'?')
        && path[3] == L'\\';
}
