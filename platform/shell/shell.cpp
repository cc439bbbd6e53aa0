#include "platform/shell/shell.h"

namespace {

ShellBackend *g_backend = nullptr;

} // namespace

int RecordingShell::execute(const ShellRequest &request)
{
    requests.push_back(request);
    return 42; // what a shell answers when it has handed the request on
}

void setShellBackend(ShellBackend *backend)
{
    g_backend = backend;
}

int ShellExecute(std::uintptr_t ownerWindow, const std::string &file, const std::string &parameters,
    const std::string &directory, int showCommand)
{
    const ShellRequest request {file, parameters, directory, showCommand, ownerWindow};
    return (g_backend ? *g_backend : SystemShell()).execute(request);
}
