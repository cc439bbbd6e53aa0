#pragma once
// The files of a disc folder as a disc will carry them, whatever the catalogue names: links,
// which a disc does not carry as links (Joliet has none, Windows could not follow one, and a
// link's target is a place on the author's machine), and names that Windows reads as one.
// autorun-check reports them and autorun-pack refuses what it cannot put on a disc, from the
// same walk. Reads folders and links only; writes nothing.

#include <string>
#include <vector>

struct DiscLink
{
    enum class Kind
    {
        Inside,  // names a file or folder in the disc's folder: packed as what it names
        Outside, // leads out of the disc's folder
        Missing, // names nothing
        Loop,    // names a folder that holds the link itself: its copy would never end
    };
    std::string name;   // from the disc's folder, "docs/manual.rtf"
    std::string target; // the link's text, as the link holds it
    std::string real;   // where it leads, every link on the way followed; empty when nowhere
    Kind kind = Kind::Inside;
};

struct DiscTree
{
    std::vector<DiscLink> links; // every link met, in the order of the walk
    /// Names in one folder that differ only in letter case ("Doc.rtf", "doc.rtf"), each group
    /// sorted, from the disc's folder: Windows, and a disc's Joliet names, keep only one.
    std::vector<std::vector<std::string>> caseClashes;
    /// Root names that Windows reads as the kit's own "autorun.inf" or "autorun.exe", as it
    /// drops a name's trailing dots and blanks ("autorun.inf.", "AUTORUN.INF ").
    std::vector<std::string> windowsKitNames;
    std::string error; // a folder that could not be read; empty when the whole folder was read
};

/// Walks `folder` as autorun-pack copies it: links within it followed to what they name (a
/// link to a folder walked as that folder), links out of it, to nothing or into a loop not.
DiscTree readDiscTree(const std::string &folder);

/// Why a link can't go on a disc ("leads out of the disc's folder to /home/me/private.rtf"),
/// or empty for a link within the folder, which is packed as the file or folder it names.
std::string linkProblem(const DiscLink &link);
