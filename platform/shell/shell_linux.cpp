/*
 * Turns a request into an argument list and runs it in a process that no longer belongs to the
 * launcher. LinuxShell::execute first asks planShellStart, which looks at the file system and
 * starts nothing, then hands the planned argv and folder to startDetached and turns the errno that
 * comes back into a result value. The environment held by startEnvironment serves both halves:
 * startPath takes the search path from it, and startDetached passes it to the program. Files and
 * interpreters are made absolute while planning, because the child changes folder before it
 * executes them.
 */
#include "platform/shell/shell_linux.h"

#include "platform/shell/commandline.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace {

std::optional<std::vector<std::string>> &startEnvironment()
{
    static std::optional<std::vector<std::string>> environment;
    return environment;
}

std::string startPath()
{
    if (const std::optional<std::vector<std::string>> &environment = startEnvironment()) {
        for (const std::string &entry : *environment) {
            if (entry.compare(0, 5, "PATH=") == 0)
                return entry.substr(5);
        }
        // An environment that was set but has no PATH gives an empty path, not the launcher's, so
        // no opener is found.
        return {};
    }
    const char *path = std::getenv("PATH");
    return path ? path : "";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Puts the current folder in front of a relative name without resolving links or "..". When the
// folder cannot be read, the name comes back as it was.
std::string absolutePath(const std::string &file)
{
    if (!file.empty() && file.front() == '/')
        return file;
    std::string cwd(4096, '\0');
    while (!getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE)
            return file;
        // ERANGE means the buffer is too small for the folder's name, so it doubles: 4096, 8192
        // and so on.
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(cwd.find('\0'));
    if (cwd.empty() || cwd.back() != '/')
        cwd += '/';
    return cwd + file;
}

// The first bytes of a regular file; empty when it cannot be read. O_NONBLOCK keeps a FIFO
// swapped in after the check from blocking the launcher.
std::string readHead(const std::string &file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string head;
    struct stat info
    {};
    // The open descriptor is checked, not the name, so the file that is read is the one that was
    // checked.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[256]; // what Linux reads of an interpreter line
        ssize_t n;
        do {
            n = read(fd, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        if (n > 0)
            head.assign(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return head;
}

int resultFor(int error)
{
    switch (error) {
    case 0:
        return ShellResult::Started;
    case ENOENT:
        return ShellResult::FileNotFound;
    case ENOTDIR:
        return ShellResult::PathNotFound;
    case EACCES:
    case EPERM:
        return ShellResult::AccessDenied;
    case ENOEXEC:
        return ShellResult::BadFormat;
    default:
        // An unlisted errno must not pass through as a number: ENAMETOOLONG is 36 on Linux, and a
        // caller would read a value above 32 as success.
        return ShellResult::FileNotFound;
    }
}

// Async-signal-safe: runs between fork and exec.
void reportAndExit(int fd, int error)
{
    // An int is far below PIPE_BUF, so it is written whole or not at all. _exit then skips the
    // exit handlers and stream buffers copied from the launcher.
    ssize_t ignored = write(fd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

} // namespace

std::optional<Shebang> parseShebang(const std::string &head)
{
    if (head.size() < 2 || head[0] != '#' || head[1] != '!')
        return std::nullopt;
    const std::size_t lineEnd = head.find_first_of("\r\n");
    // "#!/bin/sh\r\n" has its line end at 9, so 9 - 2 = 7 characters are taken from position 2:
    // "/bin/sh". The line end cannot lie before 2, where "#!" stands.
    const std::string line = head.substr(2, lineEnd == std::string::npos ? std::string::npos : lineEnd - 2);
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    std::size_t end = i;
    while (end < line.size() && !isBlank(line[end]) && line[end] != '\0')
        ++end;
    if (end == i)
        return std::nullopt;
    Shebang shebang;
    shebang.interpreter = line.substr(i, end - i);
    std::size_t from = end;
    while (from < line.size() && isBlank(line[from]))
        ++from;
    std::size_t to = line.size();
    while (to > from && isBlank(line[to - 1]))
        --to;
    // The rest stays one argument, inner blanks included: "#!/usr/bin/env -S a b" gives "-S a b".
    shebang.argument = line.substr(from, to - from);
    const std::size_t nul = shebang.argument.find('\0');
    if (nul != std::string::npos)
        shebang.argument.resize(nul);
    return shebang;
}

std::string findOnPath(const std::string &name, const std::string &path)
{
    std::size_t from = 0;
    // With "/bin", `to` becomes 4 and `from` 5, which ends the loop. Equality is let in for an
    // empty path or one ending in a colon; that last entry is empty and skipped.
    while (from <= path.size()) {
        std::size_t to = path.find(':', from);
        if (to == std::string::npos)
            to = path.size();
        const std::string folder = path.substr(from, to - from);
        from = to + 1;
        if (folder.empty() || folder.front() != '/')
            continue; // the current folder never supplies the opener
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        struct stat info
        {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

namespace {

// Clearing argv matters to planShellStart: it measures only a non-empty list, so a failure set
// here is not replaced by TooLong.
ShellStart nothing(ShellStart start, ShellStart::Problem problem, int failure)
{
    start.kind = ShellStart::Kind::Nothing;
    start.argv.clear();
    start.problem = problem;
    start.failure = failure;
    return start;
}

// Keeps the slash: "/d/run" gives "/d/". Without a slash, rfind's npos + 1 wraps to 0 and the
// result is empty.
std::string folderOf(const std::string &file)
{
    return file.substr(0, file.rfind('/') + 1);
}

bool isProgram(const std::string &file)
{
    struct stat info
    {};
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

// Whether execve takes these arguments with the launcher's environment: each string within
// MAX_ARG_STRLEN (32 pages) and all of them, with their pointers, within ARG_MAX.
bool fitsExec(const std::vector<std::string> &argv)
{
    constexpr std::size_t maxString = 32 * 4096;
    const long argMax = sysconf(_SC_ARG_MAX);
    std::size_t total = 0;
    for (const std::string &argument : argv) {
        if (argument.size() + 1 > maxString)
            return false;
        // Each string costs its characters, its terminating NUL and its pointer: "ab" counts 2 + 1
        // + 8 = 11 bytes on a 64-bit system.
        total += argument.size() + 1 + sizeof(char *);
    }
    for (char **variable = environ; variable && *variable; ++variable)
        total += std::strlen(*variable) + 1 + sizeof(char *);
    // When sysconf gives no limit, only the limit for a single string holds.
    return argMax <= 0 || total <= static_cast<std::size_t>(argMax);
}

// Gives a provisional plan: on success `problem` still has its default, and without an opener argv
// is still filled. planShellStart settles both, so other code should call that one.
ShellStart planStart(const ShellRequest &request, const std::string &path, bool openerOnly)
{
    ShellStart start;
    start.workingDirectory = request.directory;
    const std::string &file = request.file;
    if (file.empty())
        return start;
    // One parameters string means the same arguments here as on Windows.
    const std::optional<std::vector<std::string>> parameters = splitWindowsParameters(request.parameters);
    // Decided before the target is looked at, so an open quote fails also for an address or a
    // missing file.
    if (!parameters)
        return nothing(start, ShellStart::Problem::OpenQuote, ShellResult::BadFormat);

    if (hasUrlScheme(file)) {
        // An address, whatever the current folder holds under that name.
        std::string target = file;
        // Schemes are case-insensitive; openers look up their handler by the lower-case name.
        for (std::size_t i = 0; target[i] != ':'; ++i) {
            if (target[i] >= 'A' && target[i] <= 'Z')
                target[i] = static_cast<char>(target[i] - 'A' + 'a');
        }
        // The empty first entry is filled with the opener's path below. The request's parameters
        // are not passed to the opener.
        start.argv = {std::string(), target};
    } else {
        struct stat info
        {};
        if (stat(file.c_str(), &info) != 0)
            return nothing(start, ShellStart::Problem::Missing, ShellResult::FileNotFound);
        if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
            return nothing(start, ShellStart::Problem::NotAFile, ShellResult::AccessDenied);
        if (S_ISREG(info.st_mode) && !openerOnly) {
            // A script goes through its interpreter also when it may be executed: the kernel
            // would take a Windows line end for part of the interpreter's name.
            if (const std::optional<Shebang> shebang = parseShebang(readHead(file))) {
                std::string interpreter = shebang->interpreter;
                // front() needs a non-empty name, which parseShebang guarantees. For "#!sh" in
                // "/d/run", the folder "/d/" gives "/d/sh"; a request with the folder "/work"
                // gives "/work/sh".
                if (interpreter.front() != '/') {
                    const std::string folder
                        = request.directory.empty() ? folderOf(absolutePath(file)) : request.directory;
                    interpreter
                        = absolutePath(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + interpreter);
                }
                if (!isProgram(interpreter))
                    return nothing(start, ShellStart::Problem::MissingInterpreter, ShellResult::FileNotFound);
                start.kind = ShellStart::Kind::Interpreter;
                // For "/d/run" beginning with "#!/bin/sh -e" and the parameters "a b", argv
                // becomes /bin/sh, -e, /d/run, a, b. An empty argument is left out, as the
                // interpreter would take it for a file name.
                start.argv.push_back(interpreter);
                if (!shebang->argument.empty())
                    start.argv.push_back(shebang->argument);
                start.argv.push_back(absolutePath(file));
                start.argv.insert(start.argv.end(), parameters->begin(), parameters->end());
                return start;
            }
            if (access(file.c_str(), X_OK) == 0) {
                start.kind = ShellStart::Kind::Direct;
                start.argv.push_back(absolutePath(file));
                start.argv.insert(start.argv.end(), parameters->begin(), parameters->end());
                return start;
            }
        }
        start.argv = {std::string(), absolutePath(file)}; // never taken for an option, whatever the name holds
    }
    start.argv[0] = findOnPath("xdg-open", path);
    if (start.argv[0].empty()) {
        // The arguments are kept until their length is checked.
        start.problem = ShellStart::Problem::NoOpener;
        // The kind is still Nothing, but argv is kept: a target that is too long is then reported
        // as TooLong even where no opener exists.
        start.failure = ShellResult::NoAssociation;
        return start;
    }
    start.kind = ShellStart::Kind::Opener;
    return start;
}

} // namespace

ShellStart planShellStart(const ShellRequest &request, const std::string &path, bool openerOnly)
{
    ShellStart start = planStart(request, path, openerOnly);
    // The length is checked before argv is cleared below, since a plan without an opener still
    // carries its target until then.
    if (!start.argv.empty() && !fitsExec(start.argv))
        return nothing(start, ShellStart::Problem::TooLong, ShellResult::FileNotFound);
    if (start.kind == ShellStart::Kind::Nothing)
        start.argv.clear();
    else
        start.problem = ShellStart::Problem::None;
    return start;
}

// Forks twice and waits on a pipe until the program has been executed or a step has failed.
// argv[0] must be a path, since execve searches nothing.
int startDetached(const std::vector<std::string> &argv, const std::string &workingDirectory)
{
    if (argv.empty())
        return ENOENT;
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    std::vector<char *> arguments;
    // execve takes pointers to non-const characters but does not change them. They point into
    // argv, which must stay unchanged until the forks.
    for (const std::string &argument : argv)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    std::vector<char *> variables;
    if (const std::optional<std::vector<std::string>> &environment = startEnvironment()) {
        for (const std::string &entry : *environment)
            variables.push_back(const_cast<char *>(entry.c_str()));
        variables.push_back(nullptr);
    }
    // A set but empty environment still holds its closing null pointer here, so the program gets
    // no variables rather than the launcher's.
    char **const programEnvironment = variables.empty() ? environ : variables.data();
    const char *folder = workingDirectory.empty() ? nullptr : workingDirectory.c_str();

    int report[2];
    // Close-on-exec is what signals success: execve closes the program's write end, and the read
    // below sees the end of the pipe. Without it, the launcher would wait as long as the program
    // kept that end open.
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        // The intermediate process: the program becomes its child and is orphaned at once, so
        // init reaps it and the launcher never has a zombie or a process to wait for.
        close(report[0]);
        // A new session takes the program out of the launcher's process group and terminal, so
        // signals sent to those do not reach it.
        setsid();
        const pid_t program = fork();
        if (program < 0)
            reportAndExit(report[1], errno);
        if (program > 0)
            _exit(0);
        // Blocked and ignored signals outlast execve, so without this reset the program would
        // begin with the launcher's choices. The calls for SIGKILL and SIGSTOP fail, which changes
        // nothing.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction defaults
        {};
        defaults.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            sigaction(signal, &defaults, nullptr);
        // The descriptors are marked, not closed, because report[1] must still carry an errno if
        // chdir or execve fails.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); // the launcher's files stay its own
        if (folder && chdir(folder) != 0)
            reportAndExit(report[1], errno);
        execve(arguments[0], arguments.data(), programEnvironment);
        reportAndExit(report[1], errno);
    }
    // The launcher's own write end must be closed first, or the read would never see the end of
    // the pipe.
    close(report[1]);
    // This wait is short: the intermediate process exits right after its fork. A waiting errno
    // fits in the pipe, so waiting before reading cannot block the writer.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    // The pipe closes on a successful exec; otherwise the failed step's errno arrives.
    int error = 0;
    ssize_t n;
    do {
        n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    // End of the pipe gives n = 0 and so success; a whole int is the errno of the failed step.
    return n == sizeof error ? error : 0;
}

void setStartEnvironment(std::optional<std::vector<std::string>> environment)
{
    startEnvironment() = std::move(environment);
}

namespace {

class LinuxShell : public ShellBackend
{
public:
    int execute(const ShellRequest &request) override;
};

int LinuxShell::execute(const ShellRequest &request)
{
    const std::string path = startPath();
    ShellStart start = planShellStart(request, path);
    if (start.kind == ShellStart::Kind::Nothing)
        return start.failure;
    int error = startDetached(start.argv, start.workingDirectory);
    // Only a direct start is tried again. The second plan skips the direct and interpreter forms,
    // so there is one retry at most, and its errno becomes the result.
    if (error == ENOEXEC && start.kind == ShellStart::Kind::Direct) {
        // Execute permission on something that is no program (sticks often mount every file
        // executable): open it as a document instead.
        start = planShellStart(request, path, true);
        if (start.kind == ShellStart::Kind::Nothing)
            return start.failure;
        error = startDetached(start.argv, start.workingDirectory);
    }
    return resultFor(error);
}

} // namespace

ShellBackend &SystemShell()
{
    static LinuxShell shell;
    return shell;
}
