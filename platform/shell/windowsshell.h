#pragma once
// The system's shell on Windows: every request goes to ShellExecuteW with the owner window, no
// operation (the default action registered for the file's type), the file, the parameters, the
// working folder and the show command. Texts are the launcher's bytes, made UTF-16 as they are
// shown: UTF-8 when they are valid UTF-8, otherwise Windows-1252. Paths of files on the disc
// get Windows' "\" between their folders; a web or mail address goes as it stands. A request
// never starts a program hidden: show command 0 (SW_HIDE) is taken as SW_SHOWNORMAL, so that a
// document's program shows its window. Failures are only a result value (ShellExecuteW's).

#include "platform/shell/shell.h"

#include <string>

/// The bytes as Windows' UTF-16 text: UTF-8 when they are valid UTF-8, else Windows-1252.
std::wstring shellText(const std::string &bytes);

class WindowsShell : public ShellBackend
{
public:
    int execute(const ShellRequest &request) override;
};
