/*
 * Passes each request to one program-wide backend, the system's shell unless another is set, and
 * tells addresses from files by their scheme.
 */
#include "platform/shell/shell.h"

namespace {

ShellBackend *g_backend = nullptr;

} // namespace

bool hasUrlScheme(const std::string &target)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (target.empty() || !isLetter(target[0]))
        return false;
    std::size_t i = 1;
    while (i < target.size()
        && (isLetter(target[i]) || isDigit(target[i]) || target[i] == '+' || target[i] == '-' || target[i] == '.'))
        ++i;
    // "C:\a" stops at i = 1 and is a file; "ab:" stops at 2 and is an address.
    return i >= 2 && i < target.size() && target[i] == ':';
}

int RecordingShell::execute(const ShellRequest &request)
{
    requests.push_back(request);
    return 42; // what a shell answers when it has handed the request on
}

void setShellBackend(ShellBackend *backend)
{
    // Only the pointer is kept, so the backend must outlive its use here.
    g_backend = backend;
}

int ShellExecute(std::uintptr_t ownerWindow, const std::string &file, const std::string &parameters,
    const std::string &directory, int showCommand)
{
    const ShellRequest request {file, parameters, directory, showCommand, ownerWindow};
    return (g_backend ? *g_backend : SystemShell()).execute(request);
}
