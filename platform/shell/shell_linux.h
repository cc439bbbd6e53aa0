#pragma once
// The system's shell on Linux. A file that begins with "#!" is started through the
// interpreter its first line names, with the file as its argument, as the kernel would do,
// also when it lacks execute permission (discs are mounted without it); another regular file
// with execute permission is started directly; everything else (documents, web addresses, Windows programs)
// is handed to the desktop's opener `xdg-open`, found on PATH at the time of the request.
// Every start is detached: the call returns once the program has been executed, the program
// is nobody's child (no zombie), and it outlives the launcher. Nothing goes through a shell
// command line: the target is always one argument. Failures are only a result value.
//
// Its plan (planShellStart, shellstart.h) looks at the file system and at the search path:
// a target with a URL scheme is an address, handed to the opener without looking for a file
// of that name. A folder goes to the opener; a device, pipe or socket is never opened. An
// interpreter named without a folder ("#!sh") is looked for in the working folder, as the
// kernel does, or in the script's own folder when the request has none. Arguments longer than
// the system takes start nothing. Besides the plan, this header gives what the Linux tools
// need of it: interpreter lines, parameters as arguments, a program found on a search path.

#include "platform/shell/shellstart.h"

#include <optional>
#include <string>
#include <vector>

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

/// Finds `name` in the directories of `path` (a PATH value): the first executable regular
/// file; empty and relative entries are skipped. Empty when there is none.
std::string findOnPath(const std::string &name, const std::string &path);

/// Starts argv detached in workingDirectory; returns 0 or the errno of the failed step.
/// The program gets the start environment (below).
int startDetached(const std::vector<std::string> &argv, const std::string &workingDirectory);

/// The environment started programs get, as "NAME=value" entries, and whose PATH finds the
/// opener. Until it is set: the launcher's own environment at the time of each start. A
/// launcher that changes its own environment for itself (the disc kit) sets it first to the
/// environment it was started with, so nothing of its own reaches the programs it starts.
/// std::nullopt goes back to the launcher's own.
void setStartEnvironment(std::optional<std::vector<std::string>> environment);
