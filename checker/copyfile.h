#pragma once
// Files copied onto a disc being laid out: byte for byte, into a new file that nothing else
// may have put in its place (never through a link planted there), and a failure carries the
// system's own reason (a full disk is ENOSPC, not the generic failure of a stream).

#include <filesystem>
#include <string>

/// Copies `from` (its links followed) into the new file `to`, with `mode` as its permissions.
/// Throws std::filesystem::filesystem_error ("copy", from, to) with the system's error.
void copyFileBytes(const std::filesystem::path &from, const std::filesystem::path &to, mode_t mode);

/// Writes `bytes` into the new file `to`, with `mode` as its permissions. Throws
/// std::filesystem::filesystem_error ("write", to) with the system's error.
void writeNewFile(const std::filesystem::path &to, const std::string &bytes, mode_t mode);

/// Copies the bytes of the open file `in` to the open file `out`; 0 or the errno of the failure.
int copyOpenFile(int in, int out);
