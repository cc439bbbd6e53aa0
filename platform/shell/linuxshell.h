#pragma once
// The system's shell on Linux. A file that begins with "#!" is started through the
// interpreter its first line names, with the file as its argument, as the kernel would do,
// also when it lacks execute permission (discs are mounted without it); another regular file
// with execute permission is started directly; everything else (documents, web addresses, Windows programs)
// is handed to the desktop's opener `xdg-open`, found on PATH at the time of the request.
// Every start is detached: the call returns once the program has been executed, the program
// is nobody's child (no zombie), and it outlives the launcher. Nothing goes through a shell
// command line: the target is always one argument. Failures are only a result value.

#include "platform/shell/shell.h"

#include <optional>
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

/// How one request is carried out: the program and its arguments (argv[0] is the program's
/// path, never searched on PATH) and the working folder (empty: the launcher's own).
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
        Missing,            // no such file or folder
        NotAFile,           // a device, a pipe or a socket: no document, never opened
        MissingInterpreter, // the interpreter its "#!" line names is no program here
        NoOpener,           // no xdg-open on PATH
        TooLong,            // more than the system takes for a program's arguments
    };
    Kind kind = Kind::Nothing;
    std::vector<std::string> argv;
    std::string workingDirectory;
    int failure = ShellResult::FileNotFound; // the result when kind is Nothing
    Problem problem = Problem::Missing;
};

/// The interpreter line of a script: "#!", optional blanks, the interpreter, and the rest of
/// the line with its outer blanks removed as one optional argument (Linux's rule). The line
/// ends at LF or CR: a script saved on Windows names "/bin/sh", not "/bin/sh\r". "#!" without
/// a name is no interpreter line (the kernel refuses it too).
struct Shebang
{
    std::string interpreter;
    std::string argument; // empty for none
};
std::optional<Shebang> parseShebang(const std::string &head);

/// The command-line parameters as arguments: blanks separate, double quotes group.
std::vector<std::string> splitParameters(const std::string &parameters);

/// Finds `name` in the directories of `path` (a PATH value): the first executable regular
/// file; empty and relative entries are skipped. Empty when there is none.
std::string findOnPath(const std::string &name, const std::string &path);

/// Decides how a request is started, looking at the file system and at `path` but starting
/// nothing. `openerOnly` skips the direct and interpreter forms. A target with a URL scheme is
/// an address, handed to the opener without looking for a file of that name. A folder goes to
/// the opener; a device, pipe or socket is never opened. An interpreter named without a folder
/// ("#!sh") is looked for in the working folder, as the kernel does, or in the script's own
/// folder when the request has none. Arguments longer than the system takes start nothing.
/// The catalogue checker asks the same question, so it says what the launcher will do.
ShellStart planShellStart(const ShellRequest &request, const std::string &path, bool openerOnly = false);

/// Starts argv detached in workingDirectory; returns 0 or the errno of the failed step.
/// The program gets the start environment (below).
int startDetached(const std::vector<std::string> &argv, const std::string &workingDirectory);

/// The environment started programs get, as "NAME=value" entries, and whose PATH finds the
/// opener. Until it is set: the launcher's own environment at the time of each start. A
/// launcher that changes its own environment for itself (the disc kit) sets it first to the
/// environment it was started with, so nothing of its own reaches the programs it starts.
/// std::nullopt goes back to the launcher's own.
void setStartEnvironment(std::optional<std::vector<std::string>> environment);

class LinuxShell : public ShellBackend
{
public:
    int execute(const ShellRequest &request) override;
};
