#pragma once
// Paths on a disc. Catalogues are written on Windows: "\" separates folders, and discs are
// often mounted with the letter case of their names changed. Paths are byte strings.

#include <string>

/// The path up to and including its last "/" (on Windows its last "\", "/" or ":"); empty
/// when it has none.
std::string ExtractFilePath(const std::string &path);

/// True only for an existing regular file (or a link to one); a folder of that name is missing.
bool FileExists(const std::string &path);

/// basepath followed by name, joined as they stand, with every "\" of name turned into "/".
/// When that exact path does not exist, each component after basepath is matched without
/// regard to ASCII letter case against the entries of its folder (the first match in sorted
/// order wins); a component with no match is kept as written. Never fails. On Windows, whose
/// file systems ignore letter case: basepath followed by name as UTF-8, "/" turned into "\".
std::string DiscPath(const std::string &basepath, const std::string &name);

/// How a catalogue's name was found on the disc.
enum class NameReading
{
    AsWritten,   // its own bytes (also when nothing was found)
    Windows1252, // it is not valid UTF-8, and its Windows-1252 reading names the file
};
struct FoundName
{
    std::string path;
    NameReading reading = NameReading::AsWritten;
};
/// The lookup behind DiscPath. A catalogue saved by a Windows editor holds its names in
/// Windows-1252 ("caf\xE9.rtf"), while the disc's names reach Linux in UTF-8 ("café.rtf"): a
/// name that is not valid UTF-8 and that names nothing as written is also looked up by its
/// Windows-1252 reading (as Windows itself reads it). The path as written when neither exists.
FoundName FindDiscName(const std::string &basepath, const std::string &name);

/// Whether path, its links followed, lies within folder, its links followed too (folder
/// itself included); false when either does not exist. What a disc reads may not lead off it.
bool RealPathWithin(const std::string &path, const std::string &folder);

/// Whether the ".." of name (its parts between "\" or "/"), taken from the folder it starts
/// from, ever climb above that folder.
bool ClimbsAbove(const std::string &name);

/// What a link in a document opens, or empty for nothing. A web address ("http:", "https:")
/// or a mail address ("mailto:"), the scheme in any letter case, as it stands; any other
/// scheme ("file:", "javascript:"...) opens nothing: a document may not reach the rest of the
/// machine nor the desktop's other handlers. A place in the document itself ("#...") opens
/// nothing. Any other text names a file in basepath's folder, as a More Info file does
/// (DiscPath), without the place after its first "#" unless the whole name exists; a name
/// whose ".." climbs above that folder opens nothing.
std::string LinkTarget(const std::string &basepath, const std::string &href);
