#!/usr/bin/env bash
# Installs what is missing, builds, and installs the program for every user (under /usr/local,
# the udev rule under /etc/udev/rules.d), then has udev apply the rule to attached chips.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" cmake --install "$root/build"
if command -v udevadm >/dev/null 2>&1; then
    "${sudo[@]}" udevadm control --reload-rules || true
    "${sudo[@]}" udevadm trigger --subsystem-match=usbmisc --subsystem-match=usb --attr-match=idVendor=07c0 || true
fi
echo "Installed. Start \"TK570 Konfigurator\" from the desktop menu or run tk570-konfigurator."
