#include "platform/shell/windowsshell.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>

namespace {

std::wstring decode(const std::string &bytes, UINT codePage, DWORD flags)
{
    if (bytes.empty() || bytes.size() > INT_MAX / 2)
        return std::wstring();
    const int length = int(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::wstring text(std::size_t(needed), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), length, text.data(), needed);
    return text;
}

std::wstring nativeSeparators(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

} // namespace

std::wstring shellText(const std::string &bytes)
{
    std::wstring text = decode(bytes, CP_UTF8, MB_ERR_INVALID_CHARS);
    if (text.empty() && !bytes.empty())
        text = decode(bytes, 1252, 0);
    return text;
}

int WindowsShell::execute(const ShellRequest &request)
{
    std::wstring file = shellText(request.file);
    if (!hasUrlScheme(request.file))
        file = nativeSeparators(file);
    const std::wstring parameters = shellText(request.parameters);
    const std::wstring directory = nativeSeparators(shellText(request.directory));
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

ShellBackend &SystemShell()
{
    static WindowsShell shell;
    return shell;
}
