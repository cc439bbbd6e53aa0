#pragma once
// What the Windows shell is handed, decided on the request's texts alone: no system call, so
// the same code is built for Windows and tested on Linux.
//
// Texts are the launcher's bytes made UTF-16 as they are shown (UTF-8 when they are valid
// UTF-8, otherwise Windows-1252). A web or mail address (a URL scheme) has its double quotes,
// blanks and control characters percent-encoded, so it is one argument whatever command line
// the shell builds around it; it goes as it stands otherwise. Paths of files on the disc get
// Windows' "\" between their folders. What no Windows name can hold (", <, >, |, *, ? or a
// control character) names no file: nothing is handed on, with the answer Windows gives for
// a missing file. Beyond Windows' own limits nothing is handed on either.

#include "platform/shell/shellstart.h"

#include <cstddef>
#include <string>

/// The longest command line Windows starts a program with, its closing NUL included.
constexpr std::size_t kMaxCommandLine = 32767;
/// The longest address handed on: INTERNET_MAX_URL_LENGTH (2,084 with the closing NUL), the
/// longest address Windows' own URL functions and Internet Explorer's successors promise to take.
constexpr std::size_t kMaxAddress = 2083;

/// The bytes as Windows' UTF-16 text: UTF-8 when they are valid UTF-8, else Windows-1252.
std::u16string shellText(const std::string &bytes);

/// The address with '"', blanks, control characters and DEL percent-encoded ("%22", "%20"...).
std::string shellAddress(const std::string &address);

/// True when the name holds a character that no Windows file or folder name can hold.
bool namesNoWindowsFile(const std::string &name);

/// What ShellExecuteW receives for a request, or why nothing is handed on.
struct WindowsShellCall
{
    ShellStart::Problem problem = ShellStart::Problem::None; // None: hand it on
    int failure = 0;                                         // the result when it is not handed on
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
};

/// `address`: the file is a web or mail address (hasUrlScheme), never a path.
WindowsShellCall windowsShellCall(const ShellRequest &request, bool address);
