#pragma once
// How the system's shell carries out a request, decided without starting anything: the
// launcher's shell starts what this plan says, and the catalogue checker asks the same
// question, so it says what the launcher will do. One plan per system (shell_linux.cpp,
// shell_windows.cpp); this header is the same for both.

#include "platform/shell/shell.h"

#include <string>
#include <vector>

/// Result values, chosen as ShellExecute's: above 32 means handed on.
namespace ShellResult {
constexpr int Started = 42;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int BadFormat = 11;
constexpr int NoAssociation = 31;
} // namespace ShellResult

/// How one request is carried out.
/// Linux: the program and its arguments (argv[0] is the program's path, never searched on PATH).
/// Windows: always the shell's default action (kind Opener); argv holds the file and the
/// parameters as ShellExecuteW receives them (UTF-8).
/// The working folder is the request's (empty: the launcher's own).
struct ShellStart
{
    enum class Kind
    {
        Nothing,
        Direct,
        Interpreter,
        Opener
    };
    /// Why nothing is started (kind Nothing).
    enum class Problem
    {
        None,
        Missing,            // no such file or folder (on Windows also a name no file can have)
        NotAFile,           // a device, a pipe or a socket: no document, never opened
        MissingInterpreter, // the interpreter its "#!" line names is no program here
        NoOpener,           // no xdg-open on PATH
        TooLong,            // more than the system takes for a command line or an address
        OpenQuote,          // parameters whose last quoted part is not closed (commandline.h)
    };
    Kind kind = Kind::Nothing;
    std::vector<std::string> argv;
    std::string workingDirectory;
    int failure = ShellResult::FileNotFound; // the result when kind is Nothing
    Problem problem = Problem::Missing;
};

/// Decides how a request is started, starting nothing. `path` is the search path the Linux
/// shell finds its opener on; `openerOnly` skips the direct and interpreter forms (Linux).
/// On Linux the file system is looked at (shell_linux.h says how); on Windows only the texts:
/// a name holding a character no Windows name can hold names no file, and a command line or
/// an address beyond Windows' limits starts nothing (shelltext_windows.h). On both, parameters
/// that splitWindowsParameters cannot cut (an open quote) start nothing: what they mean is not
/// known, and a setup started with half of them may do what no one asked.
ShellStart planShellStart(const ShellRequest &request, const std::string &path, bool openerOnly = false);
