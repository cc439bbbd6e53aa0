#pragma once
// A setup program's parameters as Windows reads a command line: what ShellExecute hands to a
// program as one string, cut into its arguments the way CommandLineToArgvW and the C runtime
// cut them, so that one catalogue value means the same arguments on every system.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The arguments of a parameters string, by the Windows rules: blanks (space, tab) separate
/// arguments outside double quotes; a double quote starts or ends a quoted part, which may hold
/// blanks ("a b" is one argument, "" an empty one); inside a quoted part two double quotes give
/// one; 2n backslashes before a double quote give n backslashes and the quote does its work,
/// 2n+1 give n backslashes and a literal quote; other backslashes are themselves. No value for
/// a string whose last quoted part is not closed: what its author meant is not known.
std::optional<std::vector<std::string>> splitWindowsParameters(std::string_view parameters);
