#include "platform/shell/shell.h"

#include "platform/shell/linuxshell.h"

namespace {

ShellBackend *g_backend = nullptr;

ShellBackend &systemShell()
{
    static LinuxShell shell;
    return shell;
}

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

int ShellExecute(QWidget *owner, const std::string &file, const std::string &parameters, const std::string &directory,
    int showCommand)
{
    // The owner only matters to a shell that shows its own messages; ours shows none.
    (void)owner;
    const ShellRequest request {file, parameters, directory, showCommand};
    return (g_backend ? *g_backend : systemShell()).execute(request);
}
