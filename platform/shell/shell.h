#pragma once
// The desktop shell: hands a program, a document or a web address to the system and returns
// at once, without waiting for what it started. A request carries exactly what
// ShellExecuteA takes. Tests install a recording backend instead of starting anything.

#include <cstdint>
#include <string>
#include <vector>

struct ShellRequest
{
    std::string file;               // the program, document or web address, in full
    std::string parameters;         // empty for none
    std::string directory;          // working folder; empty for none
    int showCommand = 0;            // Win32 show-window code; kept, no effect on Linux
    std::uintptr_t ownerWindow = 0; // the owner's native window (HWND on Windows); 0 for none

    /// Same request: the owner window is where it came from, not part of what is asked.
    bool operator==(const ShellRequest &other) const
    {
        return file == other.file && parameters == other.parameters && directory == other.directory
            && showCommand == other.showCommand;
    }
};

class ShellBackend
{
public:
    virtual ~ShellBackend() = default;
    /// Starts the request and returns without waiting; the result is the shell's value (> 32 on success).
    virtual int execute(const ShellRequest &request) = 0;
};

/// Records every request and starts nothing.
class RecordingShell : public ShellBackend
{
public:
    int execute(const ShellRequest &request) override;
    std::vector<ShellRequest> requests;
};

/// True for "scheme:..." with a scheme of two or more characters (so "C:" is no scheme): a
/// web or mail address, not a file.
bool hasUrlScheme(const std::string &target);

/// The system's shell (shell_linux.cpp or shell_windows.cpp), whichever the program is built
/// for; shellstart.h says how it carries out a request.
ShellBackend &SystemShell();

/// Chooses the backend for the whole program; nullptr restores the system's shell.
/// The application chooses, never the environment.
void setShellBackend(ShellBackend *backend);

/// Hands the request to the current backend and returns its result unchanged. `ownerWindow`
/// is the native window the request comes from (0 for none).
int ShellExecute(std::uintptr_t ownerWindow, const std::string &file, const std::string &parameters,
    const std::string &directory, int showCommand);
