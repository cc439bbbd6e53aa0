#!/bin/sh
# Demo setup for DiskTidy 3.2. It installs nothing: it says what a real setup would do.
# With AUTORUN_DEMO_MARKER_DIR set (by tests), it writes disktidy.started there,
# holding its name, the folder it was started in and its arguments, a line each, and shows
# no dialog.
name=disktidy
message="DiskTidy 3.2 would be installed now. This demo disc installs nothing."
if [ -n "$AUTORUN_DEMO_MARKER_DIR" ]; then
    printf '%s\n' "$name" "$(pwd)" "$@" > "$AUTORUN_DEMO_MARKER_DIR/$name.started"
    echo "$message"
elif [ -n "$DISPLAY" ] && command -v zenity >/dev/null 2>&1; then
    zenity --info --title="Kestrova setup" --text="$message"
elif [ -n "$DISPLAY" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -title "Kestrova setup" "$message"
else
    echo "$message"
fi
