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

FoundName FindDiscName(const std::string &basepath, const std::string &name)
{
    std::string relative = fromQString(toDisplay(name));
    const NameReading reading = relative == name ? NameReading::AsWritten : NameReading::Windows1252;
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return {basepath + relative, reading};
}

std::string DiscPath(const std::string &basepath, const std::string &name)
{
    return FindDiscName(basepath, name).path;
}

namespace {

// The path with every link and junction followed, as the system names the file it opens,
// without the "\\?\" in front; empty when it can't be opened. A file system that can't name
// it (GetFinalPathNameByHandleW unsupported) gives the path as given: names that climb with
// ".." are refused before, and such a file system follows no links of ours.
std::wstring finalPath(const std::string &path)
{
    const std::wstring wide = nativePath(path);
    if (isDeviceNamespace(wide))
        return {};
    // Backup semantics open folders too; no access is asked for, only the name.
    const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::wstring result(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, result.data(), static_cast<DWORD>(result.size()), 0);
    if (length >= result.size()) {
        result.resize(length);
        length = GetFinalPathNameByHandleW(file, result.data(), static_cast<DWORD>(result.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= result.size())
        return wide;
    result.resize(length);
    if (result.starts_with(L"\\\\?\\UNC\\"))
        return L"\\" + result.substr(7);
    if (result.starts_with(L"\\\\?\\"))
        return result.substr(4);
    return result;
}

} // namespace

bool RealPathWithin(const std::string &path, const std::string &folder)
{
    const std::wstring inner = finalPath(path);
    std::wstring outer = finalPath(folder.empty() ? "." : folder);
    if (inner.empty() || outer.empty())
        return false;
    if (outer.back() == L'\\')
        outer.pop_back(); // a drive's root
    // Windows' names ignore letter case: compared as the file system compares them.
    return inner.size() >= outer.size()
        && CompareStringOrdinal(
               inner.data(), static_cast<int>(outer.size()), outer.data(), static_cast<int>(outer.size()), TRUE)
        == CSTR_EQUAL
        && (inner.size() == outer.size() || inner[outer.size()] == L'\\');
}
