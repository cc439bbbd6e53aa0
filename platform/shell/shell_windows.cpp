// The system's shell on Windows: every request goes to ShellExecuteW with the owner window, no
// operation (the default action registered for the file's type), the file, the parameters, the
// working folder and the show command, as shelltext_windows.h makes them (or nothing, where it
// says so). A request never starts a program hidden: show command 0 (SW_HIDE) is taken as
// SW_SHOWNORMAL, so that a document's program shows its window. Failures are only a result
// value (ShellExecuteW's).

#include "platform/shell/shelltext_windows.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <algorithm>

namespace {

// wchar_t is UTF-16 on Windows.
std::wstring wide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}

class WindowsShell : public ShellBackend
{
public:
    int execute(const ShellRequest &request) override
    {
        const WindowsShellCall call = windowsShellCall(request, hasUrlScheme(request.file));
        if (call.problem != ShellStart::Problem::None)
            return call.failure;
        const std::wstring file = wide(call.file);
        const std::wstring parameters = wide(call.parameters);
        const std::wstring directory = wide(call.directory);
        const int show = request.showCommand == SW_HIDE ? SW_SHOWNORMAL : request.showCommand;
        // Some file types' handlers are COM objects that want the calling thread in an apartment;
        // the GUI thread already is one, and this leaves it as it is.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        // Empty parameters and folder go as empty strings, never as null pointers.
        const HINSTANCE result = ShellExecuteW(reinterpret_cast<HWND>(request.ownerWindow), nullptr, file.c_str(),
            parameters.c_str(), directory.c_str(), show);
        if (SUCCEEDED(com))
            CoUninitialize();
        return int(reinterpret_cast<INT_PTR>(result));
    }
};

} // namespace

ShellStart planShellStart(const ShellRequest &request, const std::string &, bool)
{
    const bool address = hasUrlScheme(request.file);
    const WindowsShellCall call = windowsShellCall(request, address);
    ShellStart start;
    start.workingDirectory = request.directory;
    start.problem = call.problem;
    if (call.problem != ShellStart::Problem::None) {
        start.failure = call.failure;
        return start;
    }
    start.kind = ShellStart::Kind::Opener;
    std::string file = address ? shellAddress(request.file) : request.file;
    if (!address)
        std::replace(file.begin(), file.end(), '/', '\\');
    start.argv = {file, request.parameters};
    return start;
}

ShellBackend &SystemShell()
{
    static WindowsShell shell;
    return shell;
}
