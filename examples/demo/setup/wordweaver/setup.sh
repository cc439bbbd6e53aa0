#!/bin/sh
# Demo setup for Word Weaver. It installs nothing: it says what a real setup would do.
# With AUTORUN_DEMO_MARKER_DIR set (by tests), it writes wordweaver.started there,
# holding its name and the folder it was started in, and shows no dialog.
name=wordweaver
message="Word Weaver would be installed now. This demo disc installs nothing."
if [ -n "$AUTORUN_DEMO_MARKER_DIR" ]; then
    printf '%s\n%s\n' "$name" "$(pwd)" > "$AUTORUN_DEMO_MARKER_DIR/$name.started"
    echo "$message"
elif [ -n "$DISPLAY" ] && command -v zenity >/dev/null 2>&1; then
    zenity --info --title="Kestrova setup" --text="$message"
elif [ -n "$DISPLAY" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -title "Kestrova setup" "$message"
else
    echo "$message"
fi
