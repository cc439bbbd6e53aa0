#!/bin/sh
# Example setup for disktidy. It installs nothing: it says what a real setup would do.
# With AUTORUN_DEMO_MARKER_DIR set (by tests), it writes disktidy.started there, holding its
# name and the folder it was started in.
name=disktidy
if [ -n "$AUTORUN_DEMO_MARKER_DIR" ]; then
    printf '%s\n%s\n' "$name" "$(pwd)" > "$AUTORUN_DEMO_MARKER_DIR/$name.started"
fi
echo "$name would be installed now. This example disc installs nothing."
