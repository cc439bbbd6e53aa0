"""Runs Orca, the screen reader, against the launcher on the demo disc and checks what it says.

Orca 43 (Debian's `orca`) runs with speech, braille and sound off: every utterance it would
speak is still a "SPEECH OUTPUT" line of its debug log. Python writes a file through a buffer
unless the file is a terminal, so the log goes to a pseudo-terminal that this script reads line
by line as Orca writes it, and keeps in WORK/orca-debug.log. Orca runs in a process-id namespace
of its own (bwrap): it refuses to start while it sees another Orca of the same user, and another
test or the user's own screen reader may be running. Its settings stay in WORK.

Once Orca listens, the script creates READY; the caller starts the launcher then, as a blind
user's disc starts while the screen reader runs. Each step presses keys with xdotool and waits,
with a deadline, for what Orca must say to them: the window and its focus, every button by
name, the document's first line and, on "say all", the rest of it, the tab, the rows as the
selection moves, the banner's link, the tabs Ctrl+Tab selects, the single-item view, the About
box with its text (read from the box itself over the accessibility bus with pyatspi, as a
screen reader reads it: Orca must say it from its first line to its last) and its link. At the
end Orca is asked to end and must end.

Usage: orca_speech.py WORK READY ABOUT_ADDRESS BANNER_ADDRESS...
ABOUT_ADDRESS is the About box's link line; the banner shows one of the BANNER_ADDRESSes. Prints
each step and every utterance; exits 1 with a message on the first mismatch.
"""

import json
import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time
import tty

import pyatspi
from gi.repository import Atspi, GLib

DEADLINE = 90  # seconds for each wait: a loaded machine is slow, a fault never passes


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class Orca:
    """Orca with its debug log read line by line from a pseudo-terminal."""

    def __init__(self, work):
        self.lines = []
        self.spoken = []
        self.changed = threading.Condition()
        master, slave = pty.openpty()
        tty.setraw(slave)  # the lines as written, without a carriage return added
        self.master = master
        self.log = open(os.path.join(work, "orca-debug.log"), "wb")
        prefs = os.path.join(work, "orca-settings")
        os.makedirs(prefs, exist_ok=True)
        info_read, info_write = os.pipe()
        # A fresh /proc in a process-id namespace of Orca's own: the Orcas it looks for there
        # are its own alone. It ends with this script however the script ends.
        command = [
            "bwrap", "--dev-bind", "/", "/", "--proc", "/proc", "--unshare-pid", "--die-with-parent",
            "--info-fd", str(info_write), "--",
            "orca", "--debug-file=" + os.ttyname(slave), "--user-prefs", prefs,
            "--disable", "speech,braille,braille-monitor,sound",
        ]  # fmt: skip
        with open(os.path.join(work, "orca.log"), "wb") as output:  # its warnings
            self.process = subprocess.Popen(
                command, pass_fds=(slave, info_write), stdin=subprocess.DEVNULL, stdout=output, stderr=output
            )
        os.close(slave)
        os.close(info_write)
        with os.fdopen(info_read) as info:
            text = info.read()
        try:
            self.pid = json.loads(text)["child-pid"]  # the namespace's first process, as seen here
        except (ValueError, KeyError):
            self.process.wait()
            fail(f"bwrap did not start Orca (status {self.process.returncode}: {text!r})")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:  # every writer has gone: Orca ended
                data = b""
            if not data:
                break
            self.log.write(data)
            self.log.flush()
            pending += data
            *complete, pending = pending.split(b"\n")
            with self.changed:
                for raw in complete:
                    self._take(raw.decode("utf-8", "replace"))
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    ended = False
    # An utterance is logged as "SPEECH OUTPUT: 'text'", then the voice; a line break in the
    # text goes on in a line indented by 18 blanks.
    UTTERANCE = re.compile(r"(.*)'(?: voice=\S+)? ?(?:\{.*\}|None)?", re.DOTALL)
    MARK = "SPEECH OUTPUT: '"
    partial = None

    def _take(self, line):
        self.lines.append(line)
        if self.partial is not None and line.startswith(" " * 18):
            self.partial += "\n" + line[18:]
        elif self.MARK in line:
            self.partial = line.split(self.MARK, 1)[1]
        else:
            self.partial = None
            return
        found = self.UTTERANCE.fullmatch(self.partial)
        if found:
            self.partial = None
            self.spoken.append(found.group(1))
            print(f"  Orca: {found.group(1)!r}", flush=True)

    def wait(self, what, probe):
        """Waits until probe() (called under the lock) holds; fails after the deadline."""
        deadline = time.monotonic() + DEADLINE
        with self.changed:
            while not probe():
                left = deadline - time.monotonic()
                if left <= 0:
                    fail(f"timed out waiting for {what}; Orca said since: {self.spoken[-12:]}")
                if self.ended:
                    fail(f"Orca ended while waiting for {what} (see orca-debug.log)")
                self.changed.wait(left)

    def mark(self):
        with self.changed:
            return len(self.spoken)

    def hear(self, since, expected, what):
        """Waits until the utterances after mark `since` hold the expected texts in order (one
        utterance may hold several)."""

        def find(utterance, text, offset):
            # A tuple holds texts of which any one will do (the banner shows one of its addresses).
            found = [(utterance.find(t, offset), t) for t in (text if isinstance(text, tuple) else (text,))]
            found = [(at, t) for at, t in found if at >= 0]
            return min(found) if found else None

        def heard():
            at, offset = since, 0
            for text in expected:
                while at < len(self.spoken):
                    found = find(self.spoken[at], text, offset)
                    if found:
                        offset = found[0] + len(found[1])
                        break
                    at, offset = at + 1, 0
                else:
                    return None
            return at + 1

        self.wait(f"Orca to say {expected} ({what})", lambda: heard() is not None)

    def stop(self):
        """Asks Orca to end and waits for it and its namespace. Orca ends on SIGTERM, but Python
        runs the handler only once Orca's main loop hands it control again: a key press does
        (Orca hears every key), so a Shift is pressed until Orca has gone."""
        if self.process.poll() is None:
            # bwrap's first process in the namespace waits for Orca, its child, and ends with it.
            try:
                with open(f"/proc/{self.pid}/task/{self.pid}/children") as children:
                    orcas = [int(pid) for pid in children.read().split()]
            except OSError:
                orcas = []
            for pid in orcas:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            # Everything Orca said has been read and checked by now (its log is line-buffered
            # on the terminal): an Orca that does not end in time is only killed.
            deadline = time.monotonic() + 30
            while self.process.poll() is None and time.monotonic() < deadline:
                subprocess.run(["xdotool", "key", "shift"], check=False)
                try:
                    self.process.wait(timeout=1)  # the polling interval; the deadline bounds it
                except subprocess.TimeoutExpired:
                    pass
            if self.process.poll() is None:
                print("note: Orca did not end on SIGTERM within 30 s; killed", flush=True)
                self.process.kill()
                self.process.wait()
        self.reader.join(timeout=DEADLINE)
        self.log.close()


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def main():
    work, ready, about_address = sys.argv[1:4]
    banner_addresses = sys.argv[4:]

    orca = Orca(work)
    # SIGTERM from the harness's cleanup: Orca is asked to end too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        orca.wait("Orca to listen to the accessibility bus", lambda: any("ORCA: Starting registry" in l for l in orca.lines))
        open(ready, "w").close()
        if about_address == "--german":
            run_german(orca)
        else:
            run(orca, about_address, banner_addresses)
    finally:
        orca.stop()
    print("PASS")


def about_text():
    """The text of the About box's text pane, read over the accessibility bus; None until shown."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        app.set_cache_mask(Atspi.Cache.NONE)  # what the program says now, not a cached answer
        for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
            if window is None or window.getRole() != pyatspi.ROLE_DIALOG or window.name != "About":
                continue
            found = pyatspi.findDescendant(window, lambda a: a and a.getRole() == pyatspi.ROLE_TEXT)
            if found:
                return found.queryText().getText(0, -1)
    return None


def wait_about_text():
    deadline = time.monotonic() + DEADLINE
    while True:
        try:
            text = about_text()
        except GLib.Error:
            text = None  # an object went away meanwhile: ask again
        if text:
            return [line.strip() for line in text.splitlines() if line.strip()]
        if time.monotonic() >= deadline:
            fail("timed out waiting for the About box's text on the accessibility bus")
        time.sleep(0.05)  # the polling interval; the deadline bounds it


def run(orca, about_address, banner_addresses):
    print("The window appears, the focus on Install:", flush=True)
    orca.hear(0, ["Install frame", "Install push button"], "the window appears with the focus on Install")

    def step(what, key_names, expected):
        print(f"{what}:", flush=True)
        since = orca.mark()
        keys(*key_names)
        orca.hear(since, expected, what)

    step("Tab to Close", ["Tab"], ["Close push button"])
    step("Tab to More Info", ["Tab"], ["More Info push button"])
    step("Tab to About", ["Tab"], ["About push button"])
    step("Tab into the document", ["Tab"], ["read only text", "DiskTidy 3.2"])
    step("Say all in the document (keypad +)", ["KP_Add"], ["A tidy disk is a fast disk", "Highlights", "Kestrova."])
    step("Tab to the tabs", ["Tab"], ["Utilities page tab"])
    step("Tab into the list", ["Tab"], ["List with 4 items", "DiskTidy 3.2 - frees space by clearing leftovers"])
    step("Down in the list", ["Down"], ["Backup Buddy 2 - nightly copies of your documents"])
    step("Tab to the banner's link", ["Tab"], [tuple(banner_addresses), "link"])
    step("Tab round to Install", ["Tab"], ["Install push button"])
    step("Shift+Tab back to the banner", ["shift+Tab"], [tuple(banner_addresses), "link"])
    step("Shift+Tab back to the list", ["shift+Tab"], ["Backup Buddy 2 - nightly copies of your documents"])
    step("Ctrl+Tab in the list", ["ctrl+Tab"], ["Featured page tab"])
    step("Tab into the single-item view", ["Tab"], ["Kestrova Studio 4", "image", "Draw - edit - publish"])
    step("Shift+Tab back to the tabs", ["shift+Tab"], ["Featured page tab"])
    step("Ctrl+Tab on the tabs", ["ctrl+Tab"], ["Games page tab"])
    step("Tab into the list", ["Tab"], ["List with 3 items", "Orbit Miner - mine asteroids and dodge comets"])
    step("Ctrl+Tab in the list, which stays", ["ctrl+Tab"], ["Extras page tab"])
    step("Down in the list", ["Down"], ["Desktop Wallpapers"])
    step("Ctrl+Shift+Tab in the list", ["ctrl+shift+Tab"], ["Games page tab"])
    step("Down in the list", ["Down"], ["Word Weaver - a relaxing letter-tile puzzle"])
    step("Shift+Tab back to the tabs", ["shift+Tab"], ["Games page tab"])
    step("Ctrl+Shift+Tab on the tabs", ["ctrl+shift+Tab"], ["Featured page tab"])
    print("Alt+A opens the About box:", flush=True)
    since = orca.mark()
    keys("alt+a")
    lines = wait_about_text()
    orca.hear(since, ["About dialog", lines[0], lines[-1], "OK push button"], "Alt+A opens the About box")
    step("Tab to the About box's link", ["Tab"], [about_address + " link"])
    step("Escape closes the About box", ["Escape"], ["Install frame", "Featured page tab"])


def run_german(orca):
    """The disc in four languages, read by a German reader: the launcher's words are German."""
    print("The window appears, the focus on Installieren:", flush=True)
    orca.hear(0, ["Installation frame", "Installieren push button"], "the German window appears")
    for what, expected in (("Tab to Schließen", "Schließen push button"),
                           ("Tab to Weitere Infos", "Weitere Infos push button"),
                           ("Tab to Info", "Info push button")):
        print(f"{what}:", flush=True)
        since = orca.mark()
        keys("Tab")
        orca.hear(since, [expected], what)


if __name__ == "__main__":
    main()
