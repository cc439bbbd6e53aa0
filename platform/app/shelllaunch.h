#pragma once
// The one launch that ShellLaunch in util/ and the banner's and About box's own copies share:
// each text is taken up to its first NUL byte and otherwise in full (no length limit), the
// application's main form is the owner, and the request goes to the platform shell, which
// returns at once. Failures are only the result value (> 32 when handed on); nothing is shown.

#include <string>

int ShellOpen(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand);
