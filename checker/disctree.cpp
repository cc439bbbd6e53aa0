/*
 * Walks a disc folder depth first and gathers what could keep it from becoming a disc.
 * readDiscTree resolves the root and starts a Walker, which calls itself for folders and for links
 * that lead to folders within the root. The stack of entered folders, shared by walk and link, is
 * what stops a link from sending the walk round for ever. linkProblem then puts a link's kind into
 * words.
 */
#include "checker/disctree.h"

#include "platform/text/bytes.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string realPath(const std::string &path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Both must be real paths. The character after the prefix matters: "/disc2/a" begins with "/disc"
// but is not in it, as "2" follows instead of a slash.
bool within(const std::string &inner, const std::string &outer)
{
    return inner.compare(0, outer.size(), outer) == 0
        && (inner.size() == outer.size() || inner[outer.size()] == '/' || outer == "/");
}

std::string linkText(const std::string &path)
{
    std::string text(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

// Windows drops a name's trailing dots and blanks: "autorun.inf." opens "autorun.inf".
std::string windowsName(const std::string &name)
{
    // "autorun.inf. ." is cut after its "f"; a name of only dots and blanks becomes empty.
    const std::size_t end = name.find_last_not_of(". ");
    return LowerCase(end == std::string::npos ? std::string() : name.substr(0, end + 1));
}

// The root must already be a real path, because link targets are compared with it after being
// resolved.
class Walker
{
public:
    Walker(const std::string &root, DiscTree &tree)
        : m_root(root)
        , m_tree(tree)
    {}

    // `real`: the folder as it is on the machine; `shown`: the same folder from the disc's
    // folder, as the disc names it; `entered`: the real folders the walk is inside, `real` last.
    void walk(const std::string &real, const std::string &shown, std::vector<std::string> &entered)
    {
        std::vector<std::string> names;
        if (!list(real, names))
            return;
        std::map<QString, std::vector<std::string>> byCase;
        for (const std::string &name : names) {
            const std::string path = real + "/" + name;
            const std::string disc = shown.empty() ? name : shown + "/" + name;
            byCase[toDisplay(name).toCaseFolded()].push_back(disc);
            // Only names in the root count. The exact lower-case names are left out by the first
            // comparison, so "AUTORUN.INF" is listed but "autorun.inf" is not.
            if (shown.empty() && name != windowsName(name)
                && (windowsName(name) == "autorun.inf" || windowsName(name) == "autorun.exe"))
                m_tree.windowsKitNames.push_back(name);
            // lstat describes the link itself; with stat, a link to a folder would pass as a
            // folder and miss the checks in link().
            struct stat info;
            if (::lstat(path.c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode)) {
                entered.push_back(path);
                walk(path, disc, entered);
                entered.pop_back();
            } else if (S_ISLNK(info.st_mode)) {
                link(path, disc, entered);
            }
        }
        for (auto &[folded, group] : byCase) {
            if (group.size() > 1)
                m_tree.caseClashes.push_back(std::move(group));
        }
    }

private:
    bool list(const std::string &folder, std::vector<std::string> &names)
    {
        DIR *dir = ::opendir(folder.c_str());
        if (!dir) {
            // Only the first failure is kept, and the walk goes on with the other folders.
            if (m_tree.error.empty())
                m_tree.error = folder + ": " + std::strerror(errno);
            return false;
        }
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        // readdir promises no order; sorting makes the walk repeatable and each clash group
        // sorted.
        std::sort(names.begin(), names.end());
        return true;
    }

    void link(const std::string &path, const std::string &disc, std::vector<std::string> &entered)
    {
        const std::string target = realPath(path);
        DiscLink found {disc, linkText(path), target};
        struct stat info;
        if (target.empty() || ::stat(target.c_str(), &info) != 0) {
            found.kind = DiscLink::Kind::Missing;
        } else if (!within(target, m_root)) {
            found.kind = DiscLink::Kind::Outside;
        } else if (S_ISDIR(info.st_mode)) {
            // A folder the walk is already inside would be copied into itself without end.
            const bool loop = std::any_of(entered.begin(), entered.end(),
                [&target](const std::string &folder) { return within(folder, target); });
            // Inside /disc/a, a link to /disc is a loop, because /disc/a lies within it. A link to
            // /disc/b is not, and is walked under the link's own name.
            found.kind = loop ? DiscLink::Kind::Loop : DiscLink::Kind::Inside;
            // Recorded before the walk, so a link comes ahead of those found through it.
            m_tree.links.push_back(found);
            if (!loop) {
                entered.push_back(target);
                walk(target, disc, entered);
                entered.pop_back();
            }
            return;
        }
        m_tree.links.push_back(found);
    }

    std::string m_root;
    DiscTree &m_tree;
};

} // namespace

DiscTree readDiscTree(const std::string &folder)
{
    DiscTree tree;
    std::string root = realPath(folder.empty() ? "." : folder);
    if (root.empty()) {
        tree.error = folder + ": " + std::strerror(errno);
        return tree;
    }
    std::vector<std::string> entered {root};
    Walker(root, tree).walk(root, std::string(), entered);
    return tree;
}

std::string linkProblem(const DiscLink &link)
{
    switch (link.kind) {
    case DiscLink::Kind::Inside:
        break;
    case DiscLink::Kind::Outside:
        // The resolved path is added only where it differs from the link's own text, as with a
        // relative link.
        return "points to " + link.target + (link.real != link.target ? " (" + link.real + ")" : std::string())
            + ", outside the disc's folder";
    case DiscLink::Kind::Missing:
        return "names " + link.target + ", which does not exist";
    case DiscLink::Kind::Loop:
        return "names " + link.target + ", a folder that holds the link itself";
    }
    return {};
}
