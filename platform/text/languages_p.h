#pragma once
// Shared by languages.cpp and the system's twin (languages_posix.cpp, languages_windows.cpp).

#include <string>
#include <vector>

/// The user's preferred languages as the system keeps them, in order.
std::vector<std::string> systemPreferredLanguages();
