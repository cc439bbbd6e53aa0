#!/usr/bin/env bash
# The author's tools installed as an author installs them: `cmake --install` into a prefix, and
# the Debian package CPack makes. Either way the tools run from wherever the prefix ends up,
# with the build folder hidden, and autorun-pack makes the same disc as the build's own. With
# LINTIAN "lintian", Debian 12's lintian finds no error and no warning in the package (an
# instrumented build's package keeps its symbols on purpose and is not shown to it).
# Usage: test_install.sh BUILD_DIR CMAKE CPACK DEMO_DISC WORKDIR [LINTIAN]
set -uo pipefail
build=$1 cmake=$2 cpack=$3 demo=$4 work=$5 lint=${6:-}
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v bwrap >/dev/null || { echo "SKIP: bwrap is not installed (bash scripts/deps.sh installs it)"; exit 77; }

# The build's own disc, the one the installed tools must make again.
"$build/checker/autorun-pack" "$demo" "$work/disc-build" >"$work/pack-build.log" 2>&1 ||
    fail "the build's autorun-pack: $(cat "$work/pack-build.log")"

# The kit's launcher finds its libraries in the kit alone: no empty entry (the working folder).
rpath=$(readelf -d "$work/disc-build/.autorun-kit/launcher" | sed -n 's/.*(RPATH) *Library rpath: //p')
[ "$rpath" = '[$ORIGIN/lib]' ] || fail "the kit's launcher has the library path $rpath"

# Runs an installed tool with the build's programs out of sight (the launcher, the tools and the
# kit's parts): what it needs must come from its prefix.
hidden() {
    bwrap --dev-bind / / --tmpfs "$build/checker" --tmpfs "$build/launcher" -- "$@"
}

# PREFIX LABEL: the tools in PREFIX/bin pack, check and read as the build's do.
check_prefix() {
    local prefix=$1 label=$2 tool
    for tool in autorun-check autorun-pack rtf2text; do
        [ -x "$prefix/bin/$tool" ] || fail "$label: no $tool in bin/"
    done
    [ -x "$prefix/lib/autorun/autorun-kitstart" ] && [ -x "$prefix/lib/autorun/autorun-kit-launcher" ] ||
        fail "$label: the kit's programs are not in lib/autorun: $(ls -R "$prefix/lib" 2>&1)"
    hidden "$prefix/bin/autorun-pack" "$demo" "$work/disc-$label" >"$work/pack-$label.log" 2>&1 ||
        fail "$label: autorun-pack: $(cat "$work/pack-$label.log")"
    diff -r "$work/disc-build" "$work/disc-$label" >"$work/diff-$label.txt" 2>&1 ||
        fail "$label: the disc differs from the build's: $(head -n 20 "$work/diff-$label.txt")"
    hidden "$prefix/bin/autorun-check" "$demo" >"$work/check-$label.txt" 2>&1
    local status=$?
    "$build/checker/autorun-check" "$demo" >"$work/check-build.txt" 2>&1
    [ "$status" = $? ] && diff -q "$work/check-build.txt" "$work/check-$label.txt" >/dev/null ||
        fail "$label: autorun-check reports otherwise: $(cat "$work/check-$label.txt")"
    hidden "$prefix/bin/rtf2text" "$demo/docs/disktidy.rtf" >"$work/text-$label.txt" 2>&1 &&
        grep -q DiskTidy "$work/text-$label.txt" || fail "$label: rtf2text: $(head -c 400 "$work/text-$label.txt")"
    echo "ok: $label"
}

# cmake --install, then the prefix moved elsewhere.
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
mv "$work/prefix" "$work/moved-prefix"
check_prefix "$work/moved-prefix" installed

# The Debian package: what it declares, and its files unpacked.
(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb") >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(find "$work/deb" -maxdepth 1 -name 'autorun_*_amd64.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no autorun_*_amd64.deb: $(ls "$work/deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libfontconfig1 libxcursor1 fonts-dejavu-core fonts-liberation2 xorriso; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "libharfbuzz-bin, osslsigncode, openssl" ] ||
    fail "the package does not recommend libharfbuzz-bin, osslsigncode and openssl: $recommends"
dpkg-deb -c "$deb" >"$work/deb-files.txt"
grep -q ' \./usr/bin/autorun-pack$' "$work/deb-files.txt" || fail "the package has no /usr/bin/autorun-pack"
for file in share/man/man1/autorun-check.1.gz share/man/man1/autorun-pack.1.gz share/man/man1/rtf2text.1.gz \
    share/doc/autorun/copyright share/doc/autorun/changelog.gz; do
    grep -q " \./usr/$file\$" "$work/deb-files.txt" || fail "the package has no /usr/$file"
done
dpkg-deb -I "$deb" >"$work/deb-info.txt"
grep -Eq ' (postinst|postrm|preinst|prerm)( |$)' "$work/deb-info.txt" &&
    fail "the package has maintainer scripts: $(cat "$work/deb-info.txt")"
if [ "$lint" = lintian ]; then
    command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/deps.sh installs it)"
    lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 && ! grep -Eq '^[EW]: ' "$work/lintian.txt" ||
        fail "lintian: $(cat "$work/lintian.txt")"
    echo "ok: lintian"
fi
dpkg-deb -x "$deb" "$work/unpacked"
check_prefix "$work/unpacked/usr" deb
echo "PASS"
