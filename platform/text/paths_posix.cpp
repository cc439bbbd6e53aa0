// Disc paths on Linux: "\\" becomes "/", names are matched without regard to letter case
// where the file system keeps it, and a name in Windows-1252 also by that reading.

#include "platform/text/paths.h"

#include "platform/text/bytes.h"
#include "platform/text/paths_p.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>

namespace {

std::string foldedCase(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A folder's entries by their names in ASCII lower case; of several names that differ only in
// case, the first in byte order.
using Listing = std::unordered_map<std::string, std::string>;

Listing listFolder(const std::string &folder)
{
    Listing listing;
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return listing;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const auto [it, added] = listing.emplace(foldedCase(name), name);
        if (!added && name < it->second)
            it->second = name;
    }
    ::closedir(dir);
    return listing;
}

// The entry of folder whose name equals component without regard to ASCII case; the first in
// byte order when several do. Empty when the folder can't be read or nothing matches. A disc
// does not change while it is read: each folder is listed once, however many names are
// looked up in it and however a catalogue spells its path ("a/./b", "a//b", "a/../a/b" are
// one folder, listed once). A folder that changed since (a test's new folder in the place of
// an old one) is listed again.
std::string findIgnoringCase(const std::string &folder, const std::string &component)
{
    struct stat info;
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    using Key = std::tuple<dev_t, ino_t, time_t, long>;
    static std::mutex mutex;
    static std::map<Key, Listing> listings;
    const std::lock_guard lock(mutex);
    const Key key {info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    auto listing = listings.find(key);
    if (listing == listings.end())
        listing = listings.emplace(key, listFolder(folder)).first;
    const auto match = listing->second.find(foldedCase(component));
    return match == listing->second.end() ? std::string() : match->second;
}

} // namespace

bool PathExists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string ExtractFilePath(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

std::string discPathAsWritten(const std::string &basepath, const std::string &name)
{
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string path = basepath + relative;
    if (PathExists(path))
        return path;

    // Rebuild the path one component at a time. Once a component is missing, the folders
    // under it can't exist either, so the rest is kept as written.
    std::string resolved = basepath;
    bool searching = true;
    std::size_t begin = 0;
    while (begin <= relative.size()) {
        std::size_t end = relative.find('/', begin);
        if (end == std::string::npos)
            end = relative.size();
        const std::string component = relative.substr(begin, end - begin);
        if (searching && !component.empty() && component != "." && component != "..") {
            const std::string exact = resolved + component;
            if (!PathExists(exact)) {
                const std::string match = findIgnoringCase(resolved, component);
                if (match.empty()) {
                    searching = false;
                    resolved += component;
                } else {
                    resolved += match;
                }
            } else {
                resolved += component;
            }
        } else {
            resolved += component;
        }
        if (end == relative.size())
            break;
        resolved += '/';
        begin = end + 1;
    }
    return resolved;
}

} // namespace

FoundName FindDiscName(const std::string &basepath, const std::string &name)
{
    FoundName found {discPathAsWritten(basepath, name)};
    if (PathExists(found.path))
        return found;
    // Valid UTF-8 reads as itself: only other bytes have a reading of their own.
    const std::string reading = fromQString(toDisplay(name));
    if (reading == name)
        return found;
    const std::string path = discPathAsWritten(basepath, reading);
    if (PathExists(path))
        found = {path, NameReading::Windows1252};
    return found;
}

std::string DiscPath(const std::string &basepath, const std::string &name)
{
    return FindDiscName(basepath, name).path;
}

bool RealPathWithin(const std::string &path, const std::string &folder)
{
    char *realPath = ::realpath(path.c_str(), nullptr);
    char *realFolder = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    bool within = false;
    if (realPath && realFolder) {
        const std::string_view inner(realPath);
        std::string_view outer(realFolder);
        if (outer.ends_with('/'))
            outer.remove_suffix(1); // the root folder
        within = inner.starts_with(outer) && (inner.size() == outer.size() || inner[outer.size()] == '/');
    }
    std::free(realPath);
    std::free(realFolder);
    return within;
}
