// Disc paths on Windows: "\" is the system's own separator and letter case does not matter to
// its file systems, so a catalogue's names are used as they stand. The names become UTF-8 as
// they join the program's folder, so that the joined path reads as one text (the folder is
// UTF-8, a catalogue may be written in Windows-1252).

#include "platform/text/paths.h"

#include "platform/text/nativepath_windows.h"
#include "platform/text/paths_p.h"

#include <windows.h>

#include <algorithm>

bool PathExists(const std::string &path)
{
    const std::wstring wide = nativePath(path);
    return !isDeviceNamespace(wide) && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ExtractFilePath(const std::string &path)
{
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool FileExists(const std::string &path)
{
    // Opened for no access at all, so a device name ("CON") or a folder is told from a file.
    const std::wstring wide = nativePath(path);
    if (isDeviceNamespace(wide))
        return false;
    const HANDLE file = CreateFileW(
        wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    return regular;
}

std::string DiscPath(const std::string &basepath, const std::string &name)
{
    std::string relative = fromQString(toDisplay(name));
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return basepath + relative;
}
