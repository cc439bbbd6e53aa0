#pragma once
// Paths on a disc. Catalogues are written on Windows: "\" separates folders, and discs are
// often mounted with the letter case of their names changed. Paths are byte strings.

#include <string>

/// The path up to and including its last "/"; empty when it has none.
std::string ExtractFilePath(const std::string &path);

/// True only for an existing regular file (or a link to one); a folder of that name is missing.
bool FileExists(const std::string &path);

/// basepath followed by name, joined as they stand, with every "\" of name turned into "/".
/// When that exact path does not exist, each component after basepath is matched without
/// regard to ASCII letter case against the entries of its folder (the first match in sorted
/// order wins); a component with no match is kept as written. Never fails.
std::string DiscPath(const std::string &basepath, const std::string &name);
