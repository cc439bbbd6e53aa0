#pragma once
// The desktop's session bus. The launcher needs none for its own work, but Qt's accessibility
// bridge looks for one, and libdbus, finding no bus, would start one for it (dbus-launch):
// a daemon left running after the launcher ends, one more for every start. A bus that exists
// (DBUS_SESSION_BUS_ADDRESS, or the user session's $XDG_RUNTIME_DIR/bus) is used as ever, so
// assistive technologies still reach the program when the desktop runs them.

/// Call first in main, before the application object and before any thread: when no session
/// bus is given or found, connecting to one is made to fail at once instead of starting one.
/// Returns whether it changed the environment.
bool PreventSessionBusAutolaunch();

/// Call once the application object exists: asks for the session bus once, which Qt then
/// remembers for the whole program, and gives the environment back as it was, so that the
/// programs the launcher starts find their desktop's way to a bus.
void SettleSessionBus();
