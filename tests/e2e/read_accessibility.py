"""Reads the running launcher on the demo disc through the accessibility bus, as a screen
reader does (python3-pyatspi over at-spi2-core), and checks what it reads: the tab names, the
product rows of the first tab with their names, the selected row, the first line of the
document, the banner link; then the keyboard reaches the list, Down moves to the next row, and
the newly selected row must be selected and focused, with a focus event for it, as a screen
reader needs to speak it. Every wait polls the bus with a deadline while it handles events.

Usage: read_accessibility.py PID BANNER_ADDRESS... (the launcher's process id, the addresses
the banner may show). Prints what it reads; exits 1 with a message on the first mismatch.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

TABS = ["Utilities", "Featured", "Games", "Extras"]
FIRST_TAB_ROWS = [
    "DiskTidy 3.2 - frees space by clearing leftovers",
    "Backup Buddy 2 - nightly copies of your documents",
    "ClipKeeper 1.4 - remembers what you copied",
    "PixelPeek 5 - pictures open before you blink",
]
FIRST_DOCUMENT_LINE = "DiskTidy 3.2"
DEADLINE = 60  # seconds for each wait: a loaded machine is slow, a fault never passes


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def pump(milliseconds=50):
    """Handles the bus's messages, waiting at most this long for one (the polling interval)."""
    context = GLib.MainContext.default()
    fired = []
    GLib.timeout_add(milliseconds, lambda: fired.append(True) or False)
    while not fired:
        context.iteration(True)


def wait_for(what, probe):
    deadline = time.monotonic() + DEADLINE
    while True:
        try:
            value = probe()
        except GLib.Error:
            value = None  # the object went away meanwhile: ask again
        if value:
            return value
        if time.monotonic() >= deadline:
            fail(f"timed out waiting for {what}")
        pump()


def states(acc):
    return acc.getState()


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            # Every read asks the program: a cached answer would hide what it says now.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def registry_sends(event):
    """Whether the accessibility registry lists a listener for event. Once it does, it has told
    the program (a signal sent before its answer), so a call to the program that follows finds
    the program sending those events."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None, Gio.DBusCallFlags.NONE, -1, None
    ).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    try:
        listeners = bus.call_sync(
            "org.a11y.atspi.Registry",
            "/org/a11y/atspi/registry",
            "org.a11y.atspi.Registry",
            "GetRegisteredEvents",
            None,
            None,
            Gio.DBusCallFlags.NONE,
            -1,
            None,
        ).unpack()[0]
    finally:
        bus.close_sync(None)
    # The registry spells events its own way ("Object:StateChanged:Focused").
    def plain(name):
        return str(name).lower().replace("-", "")

    return any(plain(event) in [plain(field) for field in listener] for listener in listeners)


def only(items, what):
    if len(items) != 1:
        fail(f"expected one {what}, found {len(items)}: {[i.name for i in items]}")
    return items[0]


def main():
    pid = int(sys.argv[1])
    banner_addresses = sys.argv[2:]

    app = wait_for("the launcher on the accessibility bus", lambda: find_app(pid))
    window = wait_for(
        "the window Install",
        lambda: next((w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w and w.name == "Install"), None),
    )

    def tab_list():
        found = [a for a in descendants(window) if a.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
        return found[0] if found else None

    tabs = wait_for("the tab list", tab_list)
    tab_names = [c.name for c in (tabs.getChildAtIndex(i) for i in range(tabs.childCount)) if c.getRole() == pyatspi.ROLE_PAGE_TAB]
    print(f"page tab list: {tab_names}")
    if tab_names != TABS:
        fail(f"the tabs read {tab_names}, expected {TABS}")

    def product_list():
        lists = [a for a in descendants(tabs) if a.getRole() == pyatspi.ROLE_LIST and states(a).contains(pyatspi.STATE_SHOWING)]
        return lists[0] if len(lists) == 1 else None

    product = wait_for("the product list under the tabs", product_list)

    def rows():
        return [product.getChildAtIndex(i) for i in range(product.childCount)]

    names = [r.name for r in rows()]
    print(f"list rows: {names}")
    if names != FIRST_TAB_ROWS:
        fail(f"the rows read {names}, expected {FIRST_TAB_ROWS}")
    if any(r.getRole() != pyatspi.ROLE_LIST_ITEM for r in rows()):
        fail("a row is not a list item")

    def selected_names():
        return [r.name for r in rows() if states(r).contains(pyatspi.STATE_SELECTED)]

    print(f"selected row: {selected_names()}")
    if selected_names() != FIRST_TAB_ROWS[:1]:
        fail(f"the selected rows are {selected_names()}, expected the first")

    def document():
        found = [
            a
            for a in descendants(window)
            if a.getRole() == pyatspi.ROLE_TEXT
            and states(a).contains(pyatspi.STATE_MULTI_LINE)
            and states(a).contains(pyatspi.STATE_READ_ONLY)
        ]
        return found[0] if len(found) == 1 else None

    text = wait_for("the document pane", document).queryText()
    line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0].rstrip("\n")
    print(f"document first line: {line!r}")
    if line != FIRST_DOCUMENT_LINE:
        fail(f"the document's first line reads {line!r}, expected {FIRST_DOCUMENT_LINE!r}")

    links = [a for a in descendants(window) if a.getRole() == pyatspi.ROLE_LINK and a.name in banner_addresses]
    banner = only(links, "banner link")
    print(f"banner link: {banner.name!r}")
    if "Action" not in banner.get_interfaces() or banner.queryAction().nActions < 1:
        fail("the banner link has no action to open it")

    # The screen reader hears the focus move: listen from here on.
    events = []

    def heard(event):
        if event.detail1 == 1:
            events.append(event.source.name if event.source else None)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    wait_for("the registry to list the focus listener", lambda: registry_sends("object:state-changed:focused"))
    window.getState()  # a call to the program after the registry told it

    # Install has the focus; Tab goes Close, More Info, About, the document, the tabs, the list.
    subprocess.run(["xdotool", "key", "--delay", "20"] + ["Tab"] * 6, check=True)
    wait_for(
        "the list's selected row to have the focus",
        lambda: any(states(r).contains(pyatspi.STATE_FOCUSED) for r in rows() if r.name == FIRST_TAB_ROWS[0]),
    )
    # What a screen reader speaks is the last focus it heard: the row, not the nameless list.
    wait_for("the focus event for the first row to come last", lambda: events[-1:] == [FIRST_TAB_ROWS[0]])

    subprocess.run(["xdotool", "key", "Down"], check=True)

    def moved():
        return selected_names() == FIRST_TAB_ROWS[1:2] and any(
            states(r).contains(pyatspi.STATE_FOCUSED) for r in rows() if r.name == FIRST_TAB_ROWS[1]
        )

    wait_for("the second row to be selected and focused after Down", moved)
    wait_for("the focus event for the second row to come last", lambda: events[-1:] == [FIRST_TAB_ROWS[1]])
    print(f"after Down, selected row: {selected_names()}")
    print(f"focus events heard: {events}")
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")
    print("PASS")


main()
