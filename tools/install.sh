#!/usr/bin/env bash
# Installs what is missing, builds, and installs the program for every user under /usr/local
# (the udev rule in /usr/local/lib/udev/rules.d, which udev reads too), then has udev apply the
# rule to the chips plugged in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" cmake --install "$root/build"
# Earlier installs put the rule into /etc, where it would hide a changed rule of the same name.
old=/etc/udev/rules.d/60-tk570-iowarrior.rules
if [[ -f "$old" ]] && cmp -s "$old" "$root/resources/linux/60-tk570-iowarrior.rules"; then
    "${sudo[@]}" rm -f "$old"
elif [[ -f "$old" ]]; then
    echo "Note: $old differs from the rule just installed and takes its place; remove it if it is an old copy."
fi
if [[ -S /run/udev/control ]] && command -v udevadm >/dev/null 2>&1; then
    "${sudo[@]}" udevadm control --reload-rules || true
    "${sudo[@]}" udevadm trigger --subsystem-match=usbmisc --sysname-match='iowarrior*' --action=change || true
fi
echo "Installed. Start \"TK570 Konfigurator\" from the desktop menu or run tk570-konfigurator."
