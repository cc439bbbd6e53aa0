#!/usr/bin/env bash
# The author's signature and the disc's look. A throw-away code-signing certificate is made
# here with openssl; autorun-pack --sign-pkcs12 signs the autorun.exe it puts in an ISO image
# (never the build's file), `osslsigncode verify` names the certificate's subject, and
# autorun-check names the signer on the extracted disc (and says "not signed" of an unsigned
# disc, and warns of a signed file changed since). The image's .xdg-volume-info names the disc
# as the author wrote it (a control character cannot add a key) with a PNG icon in the image;
# a label longer than Explorer shows is warned of, with what shows, by the pack and the checker.
# Then the refusals, one row each: a clear message, nothing written (no image, no partial file,
# nothing left in TMPDIR), and the password nowhere in what autorun-pack prints.
# Usage: test_kit_sign.sh AUTORUN_PACK AUTORUN_CHECK DEMO_DISC WORKDIR WINDOWS_EXE
# Skipped (status 77) when openssl, osslsigncode or xorriso is missing, or when there is neither
# WINDOWS_EXE nor a mingw-w64 C compiler to make a Windows program to sign.
set -uo pipefail
pack=$1 check=$2 demo=$3 work=$4 windows=$5
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in openssl osslsigncode xorriso; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"
        exit 77
    }
done

rm -rf "$work"
area="$work/area" # what the packs read and write; their messages go beside it
mkdir -p "$area" "$work/tmp" "$work/certs"
export TMPDIR="$work/tmp"
unset AUTORUN_SIGN_PASSWORD
cd "$area" || exit 1
cp -R "$demo/." disc/

# The Windows program to sign: the built launcher, else a small one compiled here.
if [ -f "$windows" ]; then
    cp "$windows" program.exe
else
    cc=$(command -v x86_64-w64-mingw32-gcc-posix || command -v x86_64-w64-mingw32-gcc) || {
        echo "SKIP: neither $windows (bash scripts/build-windows.sh) nor a mingw-w64 C compiler to make a Windows program"
        exit 77
    }
    "$cc" -O2 -s -municode -mwindows -o program.exe "$here/wine_standin.c" -lshell32 ||
        fail "the stand-in Windows program did not compile"
fi
original=$(sha256sum <program.exe)

# The certificates, made at run time: a valid one for code signing, an expired one and one not
# valid yet (openssl ca sets past and future dates), one for web servers, one without any
# extended key usage. Every file holds its key and the same password.
password='horse-Battery-7Qz-staple'
wrong='not-the-password-K2x'
certs="$work/certs"
printf '%s' "$password" >"$certs/password.txt"
printf '%s\n' "$wrong" >"$certs/wrong.txt"
subject='Kestrova Test Author 4821'
export_p12() { # NAME: NAME.key + NAME.pem -> NAME.p12
    openssl pkcs12 -export -in "$certs/$1.pem" -inkey "$certs/$1.key" -out "$certs/$1.p12" \
        -passout "file:$certs/password.txt" || fail "openssl pkcs12 -export $1"
}
self_signed() { # NAME CN EXTENSION...
    local name=$1 cn=$2
    shift 2
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$certs/$name.key" -out "$certs/$name.pem" -days 2 \
        -subj "/CN=$cn/O=Kestrova" "$@" 2>/dev/null || fail "openssl req $name"
    export_p12 "$name"
}
self_signed good "$subject" -addext extendedKeyUsage=codeSigning
self_signed server "Kestrova Web Server" -addext extendedKeyUsage=serverAuth
self_signed plain "Kestrova Plain"
dated() { # NAME START END
    local name=$1
    mkdir -p "$certs/ca-$name" && : >"$certs/ca-$name/index.txt" && echo 01 >"$certs/ca-$name/serial"
    cat >"$certs/ca-$name/ca.cnf" <<EOF
[ca]
default_ca = dated
[dated]
database = $certs/ca-$name/index.txt
new_certs_dir = $certs/ca-$name
serial = $certs/ca-$name/serial
default_md = sha256
policy = any
x509_extensions = signing
[any]
commonName = supplied
[signing]
extendedKeyUsage = codeSigning
EOF
    openssl req -new -newkey rsa:2048 -nodes -keyout "$certs/$name.key" -out "$certs/$name.csr" \
        -subj "/CN=Kestrova Dated $name" 2>/dev/null &&
        openssl ca -batch -config "$certs/ca-$name/ca.cnf" -selfsign -keyfile "$certs/$name.key" \
            -in "$certs/$name.csr" -startdate "$2" -enddate "$3" -out "$certs/$name.pem" >/dev/null 2>&1 ||
        fail "openssl ca $name"
    export_p12 "$name"
}
dated expired 20200101000000Z 20210101000000Z
dated future 20990101000000Z 20991231000000Z

# No password anywhere but where it was given: the output, the image, the temporary folder.
no_password_in() { # WHAT FILE...
    local what=$1
    shift
    ! grep -aqF -e "$password" -e "$wrong" "$@" || fail "$what: the password appears in $*"
}

# --- Signed, into an ISO image, with a label longer than Explorer shows.
label='Kestrova Utilities — Collector’s Edition 2'
"$pack" --sign-pkcs12 "$certs/good.p12" --sign-password-file "$certs/password.txt" --windows-program program.exe \
    --label "$label" disc signed.iso >"$work/signed.log" 2>&1 || fail "the signed pack failed: $(cat "$work/signed.log")"
grep -qF "signed: autorun.exe (Authenticode, SHA-256) by $subject, certificate valid until " "$work/signed.log" ||
    fail "the pack does not say who signed: $(cat "$work/signed.log")"
shown='Kestrova Utilities _ Collector_s'
grep -qF "warning: the label \"Kestrova Utilities _ Collector_s Edition 2\" has 42 characters, and Explorer shows 32 at most: \"$shown\"" \
    "$work/signed.log" || fail "the pack does not warn of the long label: $(cat "$work/signed.log")"
no_password_in "signed pack" "$work/signed.log" signed.iso
[ -z "$(ls -A "$TMPDIR")" ] || fail "the signed pack left $(ls -A "$TMPDIR") in TMPDIR"
[ "$(sha256sum <program.exe)" = "$original" ] || fail "the pack changed the build's program.exe"
echo "ok: packed and signed: $(grep '^signed:' "$work/signed.log")"

xorriso -osirrox on -indev signed.iso -extract / "$work/signed" >"$work/extract.log" 2>&1 ||
    fail "xorriso cannot extract the image: $(cat "$work/extract.log")"
osslsigncode verify -in "$work/signed/autorun.exe" -CAfile "$certs/good.pem" >"$work/verify.txt" 2>&1 ||
    fail "osslsigncode verify fails: $(cat "$work/verify.txt")"
grep -qF "Subject: /CN=$subject/O=Kestrova" "$work/verify.txt" ||
    fail "osslsigncode verify does not name the subject: $(cat "$work/verify.txt")"
grep -q 'Message digest algorithm *: SHA256' "$work/verify.txt" || fail "not SHA-256: $(cat "$work/verify.txt")"
echo "ok: osslsigncode verify: $(grep -m1 -F 'Subject:' "$work/verify.txt" | tr -d '\t')"

# How Linux file managers name the disc: the label as written, and an icon they can read.
printf '[Volume Info]\nName=%s\nIconFile=.autorun-kit/icon.png\n' "$label" >"$work/volume-info.expected"
cmp -s "$work/volume-info.expected" "$work/signed/.xdg-volume-info" ||
    fail ".xdg-volume-info: $(cat -A "$work/signed/.xdg-volume-info")"
[ "$(head -c 8 "$work/signed/.autorun-kit/icon.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the volume's icon is not a PNG"
echo "ok: .xdg-volume-info names \"$label\" with a PNG icon"

"$check" "$work/signed" >"$work/check.txt" 2>&1
grep -qxF "windows: autorun.exe is signed by $subject (its certificate chain leads to no root certificate this machine trusts: self-signed certificate; Windows checks it against its own)" \
    "$work/check.txt" || fail "autorun-check does not name the signer: $(cat "$work/check.txt")"
grep -qF "autorun.inf:4: warning: the label \"Kestrova Utilities _ Collector_s Edition 2\" has 42 characters, and Explorer shows 32 at most: \"$shown\"" \
    "$work/check.txt" || fail "autorun-check does not warn of the long label: $(cat "$work/check.txt")"
"$check" --json "$work/signed" >"$work/check.json" 2>&1
python3 - "$work/check.json" "$subject" <<'JSON' || fail "autorun-check --json: $(cat "$work/check.json")"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
windows = [line["windows"] for line in lines if "windows" in line]
assert len(windows) == 1, windows
assert windows[0]["signed"] is True and windows[0]["signer"] == sys.argv[2] and windows[0]["intact"] is True, windows
assert any(line.get("code") == "label-cut" for line in lines), lines
JSON
echo "ok: autorun-check: $(grep '^windows:' "$work/check.txt")"

# --- The password from the environment, into a folder, with a name that tries to add a key.
mkdir -p "$work/env" # not in the area: the refusals' snapshots leave it out
AUTORUN_SIGN_PASSWORD=$password "$pack" --sign-pkcs12 "$certs/good.p12" --windows-program program.exe \
    --label $'Disc one\nIconFile=/etc/passwd\x01\\' disc "$work/env/disc" >"$work/env.log" 2>&1 ||
    fail "the pack with the environment's password failed: $(cat "$work/env.log")"
no_password_in "environment's password" "$work/env.log"
printf '[Volume Info]\nName=Disc one IconFile=/etc/passwd \\\\\nIconFile=.autorun-kit/icon.png\n' >"$work/volume-info.expected"
cmp -s "$work/volume-info.expected" "$work/env/disc/.xdg-volume-info" ||
    fail "a control character reached .xdg-volume-info: $(cat -A "$work/env/disc/.xdg-volume-info")"
! grep -q '^warning: the label' "$work/env.log" || fail "a short label is warned of: $(cat "$work/env.log")"
echo "ok: the environment's password signs; a line end in the name stays in Name="
# A signed program changed since: the checker warns.
printf 'X' | dd of="$work/env/disc/autorun.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
"$check" "$work/env/disc" >"$work/check.txt" 2>&1
grep -qF "autorun.exe: warning: the signature does not match the file any more" "$work/check.txt" ||
    fail "autorun-check misses a changed signed program: $(cat "$work/check.txt")"
echo "ok: $(grep -F 'autorun.exe: warning' "$work/check.txt")"
# Unsigned: a line, not a warning.
"$pack" --windows-program program.exe disc "$work/env/unsigned" >"$work/unsigned.log" 2>&1 ||
    fail "the unsigned pack failed: $(cat "$work/unsigned.log")"
"$check" "$work/env/unsigned" >"$work/check.txt" 2>&1
grep -qF 'windows: autorun.exe is not signed: AutoPlay shows "Publisher: unknown"' "$work/check.txt" &&
    grep -qF '0 error(s), 1 warning(s)' "$work/check.txt" || fail "autorun-check on an unsigned disc: $(cat "$work/check.txt")"
echo "ok: $(grep '^windows:' "$work/check.txt")"

# --- Refusals. A PATH without osslsigncode keeps the tools the pack needs besides.
mkdir -p "$work/path-without-osslsigncode"
for tool in openssl xorriso; do
    ln -s "$(command -v "$tool")" "$work/path-without-osslsigncode/$tool"
done
unreadable="$certs/unreadable.p12"
cp "$certs/good.p12" "$unreadable" && chmod 000 "$unreadable"
good="--sign-pkcs12 $certs/good.p12 --windows-program program.exe"
pwfile="--sign-password-file $certs/password.txt"
snapshot() { find "$area" -printf '%p %y %s %m %T@\n' | sort; }
# label | expected message (part) | environment (- for none) | arguments
rows=(
    "wrong password|the password does not open the certificate $certs/good.p12|-|$good --sign-password-file $certs/wrong.txt disc out1.iso"
    "expired certificate|the certificate in $certs/expired.p12 (Kestrova Dated expired) expired on 2021-01-01 00:00:00Z|-|--sign-pkcs12 $certs/expired.p12 $pwfile --windows-program program.exe disc out2.iso"
    "certificate not valid yet|(Kestrova Dated future) is valid only from 2099-01-01 00:00:00Z|-|--sign-pkcs12 $certs/future.p12 $pwfile --windows-program program.exe disc out3.iso"
    "certificate for web servers|(Kestrova Web Server) is not for signing programs (its extended key usage lacks Code Signing)|-|--sign-pkcs12 $certs/server.p12 $pwfile --windows-program program.exe disc out4.iso"
    "certificate without key usage|(Kestrova Plain) is not for signing programs|-|--sign-pkcs12 $certs/plain.p12 $pwfile --windows-program program.exe disc out5"
    "no password|--sign-pkcs12 needs the certificate's password|-|$good disc out6.iso"
    "missing certificate|cannot read the certificate $certs/gone.p12 (No such file or directory)|AUTORUN_SIGN_PASSWORD=$password|--sign-pkcs12 $certs/gone.p12 --windows-program program.exe disc out7.iso"
    "missing password file|cannot read the password file $certs/gone.txt|-|$good --sign-password-file $certs/gone.txt disc out8.iso"
    "no Windows program|--sign-pkcs12 signs the disc's autorun.exe, but there is no Windows program at gone.exe|AUTORUN_SIGN_PASSWORD=$password|--sign-pkcs12 $certs/good.p12 --windows-program gone.exe disc out9.iso"
    "osslsigncode missing|osslsigncode is not installed (Debian package osslsigncode)|PATH=$work/path-without-osslsigncode AUTORUN_SIGN_PASSWORD=$password|$good disc out10.iso"
    "timestamp not a web address|--sign-timestamp takes the address of a time-stamping server|AUTORUN_SIGN_PASSWORD=$password|$good --sign-timestamp -v disc out11.iso"
    "password on the command line|a password is never taken from the command line|-|$good --sign-password $password disc out12.iso"
)
if [ "$(id -u)" -ne 0 ]; then # root reads a file of mode 000
    rows+=("unreadable certificate|cannot read the certificate $unreadable (Permission denied)|AUTORUN_SIGN_PASSWORD=$password|--sign-pkcs12 $unreadable --windows-program program.exe disc out13.iso")
fi
for row in "${rows[@]}"; do
    IFS='|' read -r name expected environment arguments <<<"$row"
    read -r -a argv <<<"$arguments"
    read -r -a envv <<<"${environment/#-/}"
    before=$(snapshot)
    env "${envv[@]}" "$pack" "${argv[@]}" >"$work/out.txt" 2>&1
    status=$?
    after=$(snapshot)
    [ "$status" != 0 ] || fail "$name: exit status 0"
    grep -qF -- "$expected" "$work/out.txt" || fail "$name: message '$(cat "$work/out.txt")' lacks '$expected'"
    [ "$before" = "$after" ] || fail "$name: something was written: $(diff <(echo "$before") <(echo "$after"))"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$name: left $(ls -A "$TMPDIR") in TMPDIR"
    ! compgen -G "$area/*out*" >/dev/null && ! compgen -G "$area/.out*" >/dev/null ||
        fail "$name: an image or a partial one is there: $(ls -A "$area")"
    no_password_in "$name" "$work/out.txt"
    echo "ok: $name: $(grep -F -- "$expected" "$work/out.txt" | head -n 1)"
done
echo "PASS"
