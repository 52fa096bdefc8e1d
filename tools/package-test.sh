#!/usr/bin/env bash
# The Debian package as a distribution would take it: built with CPack from a built tree, checked
# by lintian (an error or a warning fails), its desktop entry and AppStream metadata validated,
# then installed with its dependencies into a fresh Debian 12 root made by mmdebstrap from
# Debian's packages, where its programs must answer. A staged install must stay below its prefix.
# Everything it makes stays in <build>/package, and the root is removed at the end.
#
# Usage: package-test.sh [build-dir]   (default build/; run tools/build.sh first)
# TK570_DEBIAN_MIRROR names another Debian mirror (default http://deb.debian.org/debian).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
mirror=${TK570_DEBIAN_MIRROR:-http://deb.debian.org/debian}
seconds() { date +%s.%N; }
since() { echo "$(seconds) $1" | awk '{printf "%.1f", $1 - $2}'; }
started=$(seconds)
step() { echo "package test: $*"; }

rm -rf "$build/package"
# A staged install writes below its prefix only, so a packager needs no root for it.
staged="$build/package/staged"
DESTDIR="$staged" cmake --install "$build" --prefix /opt/tk570 >/dev/null
outside=$(find "$staged" -type f -not -path "$staged/opt/tk570/*")
[[ -z "$outside" ]] || { echo "package test: a staged install wrote outside its prefix: $outside"; exit 1; }
rm -rf "$staged"
if ! (cd "$build" && cpack -G DEB) >"$build/package/cpack.log" 2>&1; then
    cat "$build/package/cpack.log"
    exit 1
fi
deb=$(echo "$build"/package/tk570-konfigurator_*_amd64.deb)
[[ -f "$deb" ]] || { echo "no package in $build/package"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
step "built $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB: $(since "$started") s"

# lintian says "running with root privileges is not recommended" as root; the rest is its verdict.
lintian --fail-on error,warning "$deb" 2> >(grep -v "root privileges" >&2)
step "lintian: no error, no warning: $(since "$started") s"

contents="$build/package/contents"
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$contents"/usr/share/metainfo/*.metainfo.xml >/dev/null
step "desktop entry and AppStream metadata: $(since "$started") s"

# The checks inside the fresh root: each program answers, the simulated gateway is read as the
# window reads it, and the handover sheet finds Qt's offscreen platform and the DejaVu font.
checks="$build/package/checks.sh"
cat >"$checks" <<CHECKS
set -eu
export HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
cd /tmp
expect() { [ "\$1" = "\$2" ] || { echo "package test: got '\$1', expected '\$2'"; exit 1; }; }
expect "\$(tk570 --version)" "tk570 $version"
expect "\$(tk570-konfigurator --version)" "tk570-konfigurator $version"
expect "\$(tk570-hardware-check --version)" "tk570-hardware-check $version"
quiet() { "\$@" 2>/tmp/messages || { cat /tmp/messages; exit 1; }; }
quiet tk570 --simulate=/tmp/gateway.txt show --json >/tmp/show.json
grep -q '"format": "tk570-configuration"' /tmp/show.json
quiet tk570 --simulate=/tmp/gateway.txt report /tmp/handover.pdf
grep -aq DejaVuSans /tmp/handover.pdf
test -f "$(pkg-config --variable=udevdir udev)/rules.d/60-tk570-iowarrior.rules"
echo "package test: the installed programs answer"
CHECKS
tmp="$build/package/tmp"
mkdir -p "$tmp"
# The package is put where apt outside the root finds it, at the same path inside.
TMPDIR="$tmp" mmdebstrap --quiet --variant=essential --mode=root \
    --essential-hook="mkdir -p \"\$1$build/package\" && cp \"$deb\" \"\$1$deb\"" \
    --include="$deb" \
    --customize-hook="copy-in $checks /tmp" \
    --customize-hook='chroot "$1" sh /tmp/checks.sh' \
    bookworm /dev/null "deb $mirror bookworm main"
step "installed into a fresh Debian 12 root: $(since "$started") s"
rm -rf "$contents" "$tmp" "$checks"
