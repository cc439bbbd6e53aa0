#include "platform/text/paths.h"

#include "platform/text/bytes.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool exists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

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

// The scheme of "scheme:...", in lower case: a letter, then letters, digits, "+", "-" or ".",
// two characters at least (so the "C:" of a Windows path is no scheme). Empty when there is none.
std::string urlScheme(const std::string &text)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !isLetter(text[0]))
        return std::string();
    std::size_t i = 1;
    while (i < text.size()
        && (isLetter(text[i]) || isDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    if (i < 2 || i >= text.size() || text[i] != ':')
        return std::string();
    std::string scheme = text.substr(0, i);
    for (char &c : scheme) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

// Whether the folders of name, taken from the top of the disc, ever climb above it.
bool climbsAbove(const std::string &name)
{
    int depth = 0;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find_first_of("/\\", begin);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view component(name.data() + begin, end - begin);
        if (component == "..") {
            if (--depth < 0)
                return true;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        begin = end + 1;
    }
    return false;
}

} // namespace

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
    if (exists(path))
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
            if (!exists(exact)) {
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

std::string LinkTarget(const std::string &basepath, const std::string &href)
{
    const std::string link = Trim(href);
    if (link.empty() || link.front() == '#')
        return std::string();
    const std::string scheme = urlScheme(link);
    if (!scheme.empty())
        return scheme == "http" || scheme == "https" || scheme == "mailto" ? link : std::string();
    if (climbsAbove(link))
        return std::string();
    // A link to a place in another document names the document, then "#" and the place.
    const std::size_t place = link.find('#');
    if (place != std::string::npos) {
        const std::string whole = DiscPath(basepath, link);
        if (!exists(whole))
            return DiscPath(basepath, link.substr(0, place));
        return whole;
    }
    return DiscPath(basepath, link);
}
