#pragma once
// Shared by paths.cpp and the system's twin (paths_posix.cpp, paths_windows.cpp).

#include <string>

/// Whether anything (file, folder, device) exists at path.
bool PathExists(const std::string &path);
