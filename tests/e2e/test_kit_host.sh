#!/usr/bin/env bash
# The demo disc's kit on this machine with the system's Qt libraries hidden (bwrap puts
# /dev/null over each libQt6*.so.6): the launcher runs on the kit's own libraries only (every
# shared library mapped into it comes from the kit), and Install runs a setup script that
# records its environment: exactly the environment the kit was started with, with the host's
# library, Qt and fontconfig settings the kit overrides for itself given back untouched and
# nothing of the kit's own.
# Usage: test_kit_host.sh AUTORUN_PACK DEMO_DISC WORKDIR
set -uo pipefail
pack=$1 demo=$2 work=$3
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools bwrap python3
rm -rf "$work"
e2e_setup "$work"

# DiskTidy's setup becomes a recorder of its environment.
source_disc="$work/source"
cp -R "$demo" "$source_disc"
cat >"$source_disc/setup/disktidy/setup.sh" <<'SETUP'
#!/usr/bin/python3
import json, os
record = os.environ["KIT_TEST_RECORD"]
with open(record + ".part", "w") as out:
    json.dump(dict(os.environ), out)
os.rename(record + ".part", record)
SETUP
disc="$work/disc"
"$pack" "$source_disc" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"

record="$work/environment.json"
# An audit library of the host's, as LD_AUDIT names one: the kit's loader must not load it.
printf 'unsigned int la_version(unsigned int version) { return version; }\n' >"$work/audit.c"
cc -shared -fPIC -o "$work/audit.so" "$work/audit.c" || e2e_fail "cannot build the audit library"
libdir=$(dirname "$(readlink -f /usr/lib/x86_64-linux-gnu/libc.so.6)")
hide=()
for lib in "$libdir"/libQt6*.so.6; do
    hide+=(--ro-bind /dev/null "$lib")
done
[ "${#hide[@]}" -gt 0 ] || e2e_fail "no system Qt libraries found in $libdir to hide"
started=(
    "DISPLAY=$DISPLAY" "HOME=$HOME" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "PATH=$PATH" "LANG=C.UTF-8"
    "KIT_TEST_RECORD=$record" "PWD=$work"
    "LD_LIBRARY_PATH=$libdir" "LD_PRELOAD=$libdir/libm.so.6" "LD_AUDIT=$work/audit.so"
    "QT_PLUGIN_PATH=$libdir/qt6/plugins"
    "QT_QPA_PLATFORM=wayland" "FONTCONFIG_FILE=/etc/fonts/fonts.conf" "XKB_CONFIG_ROOT=/usr/share/X11/xkb"
)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do # an instrumented build's settings
    [ -z "${!name:-}" ] || started+=("$name=${!name}")
done
environment=(--clearenv)
for entry in "${started[@]}"; do
    environment+=(--setenv "${entry%%=*}" "${entry#*=}")
done
bwrap --dev-bind / / "${hide[@]}" --chdir "$work" "${environment[@]}" -- "$disc/autorun" >"$E2E_WORK/autorun.log" 2>&1 {E2E_LOCK_FD}>&- &
E2E_PID=$!
E2E_PIDS="$E2E_PIDS $E2E_PID"
win=$(e2e_wait_window Install)

# Every shared library in the launcher's process is the kit's.
pid=$(xdotool getwindowpid "$win") || e2e_fail "the window has no process id"
kit_real=$(cd "$disc/.autorun-kit" && pwd -P)
foreign=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | grep -v "^$kit_real/") || true
[ -z "$foreign" ] || e2e_fail "the launcher maps libraries from outside the kit: $foreign"
grep -q "$kit_real/lib/libQt6Widgets.so.6" "/proc/$pid/maps" || e2e_fail "the kit's Qt is not loaded"

xdotool windowactivate --sync "$win" key alt+i
e2e_wait_for 30 test -s "$record" || e2e_fail "Install did not run the recording setup (log: $(cat "$E2E_WORK/autorun.log"))"
python3 - "$record" "${started[@]}" <<'CHECK' || e2e_fail "the setup's environment differs from the one the kit was started with"
import json, sys
recorded = json.load(open(sys.argv[1]))
started = dict(entry.split("=", 1) for entry in sys.argv[2:])
for name in sorted(set(recorded) | set(started)):
    if recorded.get(name) != started.get(name):
        print(f"{name}: started with {started.get(name)!r}, setup got {recorded.get(name)!r}", file=sys.stderr)
sys.exit(recorded != started)
CHECK
kit_close "$win"
echo "PASS"
