// Disc paths on every system: what a document's link opens.

#include "platform/text/paths.h"

#include "platform/shell/shell.h"
#include "platform/text/bytes.h"
#include "platform/text/paths_p.h"

namespace {

// The scheme of "scheme:...", in lower case, as the shell tells an address from a file
// (hasUrlScheme). Empty when there is none.
std::string urlScheme(const std::string &text)
{
    return hasUrlScheme(text) ? LowerCase(text.substr(0, text.find(':'))) : std::string();
}

} // namespace

bool ClimbsAbove(const std::string &name)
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

std::string LinkTarget(const std::string &basepath, const std::string &href)
{
    const std::string link = Trim(href);
    if (link.empty() || link.front() == '#')
        return std::string();
    const std::string scheme = urlScheme(link);
    if (!scheme.empty())
        return scheme == "http" || scheme == "https" || scheme == "mailto" ? link : std::string();
    if (ClimbsAbove(link))
        return std::string();
    // A link to a place in another document names the document, then "#" and the place.
    const std::size_t place = link.find('#');
    if (place != std::string::npos) {
        const std::string whole = DiscPath(basepath, link);
        if (!PathExists(whole))
            return DiscPath(basepath, link.substr(0, place));
        return whole;
    }
    return DiscPath(basepath, link);
}
