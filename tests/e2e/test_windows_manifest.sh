#!/usr/bin/env bash
# The Windows program's application manifest, read out of the built autorun.exe with wrestool
# (icoutils) as Windows reads it (resource 1 of type 24): it asks for no administrator rights
# (asInvoker), names Windows 10 and 11 as supported, is per-monitor (v2) DPI aware, long-path
# aware and binds Common Controls 6.
# Usage: test_windows_manifest.sh AUTORUN_EXE WORKDIR
set -uo pipefail
exe=$1 work=$2
[ -f "$exe" ] || { echo "SKIP: $exe is not built (bash scripts/build-windows.sh)"; exit 77; }
command -v wrestool >/dev/null || { echo "SKIP: wrestool is not installed (Debian package icoutils)"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
wrestool -l "$exe" >"$work/resources.txt" || { echo "FAIL: wrestool cannot read $exe"; exit 1; }
grep -q -- '--type=24 --name=1 ' "$work/resources.txt" ||
    { echo "FAIL: no manifest (type 24, name 1) among the resources: $(cat "$work/resources.txt")"; exit 1; }
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml" || { echo "FAIL: cannot extract the manifest"; exit 1; }
python3 - "$work/manifest.xml" <<'XML' || exit 1
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def find(tag):
    return [e for e in root.iter() if e.tag.split("}")[-1] == tag]
def fail(message):
    print("FAIL: " + message)
    sys.exit(1)
levels = [e.get("level") for e in find("requestedExecutionLevel")]
if levels != ["asInvoker"]:
    fail(f"execution level {levels}, not asInvoker")
if [e.get("uiAccess") for e in find("requestedExecutionLevel")] != ["false"]:
    fail("uiAccess is not false")
oses = {e.get("Id") for e in find("supportedOS")}
if "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" not in oses:
    fail(f"Windows 10 and 11 are not among the supported systems {oses}")
if [e.text for e in find("dpiAwareness")] != ["PerMonitorV2, PerMonitor"] or [e.text for e in find("dpiAware")] != ["true/pm"]:
    fail("not per-monitor (v2) DPI aware")
if [e.text for e in find("longPathAware")] != ["true"]:
    fail("not long-path aware")
controls = [e for e in find("assemblyIdentity") if e.get("name") == "Microsoft.Windows.Common-Controls"]
if [e.get("version") for e in controls] != ["6.0.0.0"]:
    fail("Common Controls 6 is not bound")
print("ok: asInvoker, Windows 10/11, per-monitor v2 DPI, long paths, Common Controls 6")
XML
echo "PASS"
