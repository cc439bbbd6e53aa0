// Disc paths on Linux: "\\" becomes "/", and names are matched without regard to letter case
// where the file system keeps it.

#include "platform/text/paths.h"

#include "platform/text/paths_p.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool equalsIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The entry of folder whose name equals component without regard to ASCII case; the first in
// byte order when several do. Empty when the folder can't be read or nothing matches.
std::string findIgnoringCase(const std::string &folder, const std::string &component)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::vector<std::string> matches;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && equalsIgnoringAsciiCase(name, component))
            matches.push_back(name);
    }
    ::closedir(dir);
    if (matches.empty())
        return std::string();
    return *std::min_element(matches.begin(), matches.end());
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

std::string DiscPath(const std::string &basepath, const std::string &name)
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
