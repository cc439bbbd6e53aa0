#include "platform/app/sessionbus.h"

#include <QDBusConnection>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool g_changed = false;

bool isSocket(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

bool PreventSessionBusAutolaunch()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return false;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && isSocket(std::string(runtime) + "/bus"))
        return false; // libdbus finds the user session's bus there itself
    // An address of a kind libdbus does not know: connecting fails, and nothing is started.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    g_changed = true;
    return true;
}

void SettleSessionBus()
{
    if (!g_changed)
        return;
    // Qt keeps the outcome of its first connection to the session bus: no later request of
    // the program tries again, so none can start a bus once the variable is gone.
    QDBusConnection::sessionBus();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    g_changed = false;
}
