#pragma once
// ShellLaunch: the one way the launcher window starts anything outside itself. Hands a
// program, a document or a web address to the desktop shell and returns at once; nothing
// waits for the started program. Texts reach the shell in full; a failure is not reported.

#include <string>

/// Opens `file` (program, document or web address) with `parameters` (empty for none) in the
/// working folder `directory` (empty for none); `showCommand` is a Win32 show-window code,
/// passed through unchanged. The result is the shell's value (> 32 when handed on).
int ShellLaunch(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand);
