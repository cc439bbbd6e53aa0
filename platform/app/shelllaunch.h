#pragma once
// ShellLaunch: the one way the program starts anything outside itself, for the launcher window
// and for the banner and the About box alike (so they need nothing of the launcher's units).
// Hands a program, a document or a web address to the desktop shell and returns at once;
// nothing waits for the started program. Each text is taken up to its first NUL byte and
// otherwise in full (the shell refuses what is beyond the system's limits); the application's
// main form is the owner. A failure is not reported: it is only the result value.

#include <string>

/// Opens `file` (program, document or web address) with `parameters` (empty for none) in the
/// working folder `directory` (empty for none); `showCommand` is a Win32 show-window code,
/// passed through unchanged. The result is the shell's value (> 32 when handed on).
int ShellLaunch(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand);
