#include "platform/app/systemstart.h"

#include "platform/app/fontwarmup.h"
#include "platform/app/kitsettings.h"
#include "platform/app/runtimedir.h"
#include "platform/app/sessionbus.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<FontConfigWarmUp> g_warmUp;

// Without a display to open, Qt aborts the process (a core file where they are kept) with a
// hint to reinstall the application, which is no help: say what is missing, and end with 1.
void requireDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return; // a platform of the caller's choice (tests run offscreen)
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (opened)
        return;
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "autorun: there is no display to open (%s): the launcher needs an X11 or XWayland display\n",
        display.isEmpty() ? "DISPLAY is not set" : ("DISPLAY is " + display + " and cannot be reached").constData());
    std::exit(1);
}

} // namespace

void StartSystem()
{
    applyKitSettings(); // before anything reads or changes the environment
    requireDisplay();
    KeepRuntimeDirUnmade();
    PreventSessionBusAutolaunch();
    g_warmUp = std::make_unique<FontConfigWarmUp>(); // after the kit has chosen the fonts
}

void SettleSystem()
{
    g_warmUp.reset(); // waits until the configuration has been read
    SettleSessionBus();
    RestoreRuntimeDirEnvironment();
}
