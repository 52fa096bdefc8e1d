#!/usr/bin/env bash
# The Windows programs where an installer meets them, under wine64 on Xvfb with Openbox:
#   1. the installer installs silently: programs, language files, Qt's German texts, the
#      start-menu entry and the uninstall entry;
#   2. the installed tk570.exe runs show --json, backup, factory-reset --yes and restore --yes on
#      a simulated gateway, and its output, files and gateway bytes equal the Linux program's;
#   3. the installed window program starts on a crafted simulated gateway, connects (Ctrl+I),
#      shows its transmitters, takes a changed key name typed as a hand types it, writes it
#      (Ctrl+W, OK) and ends (Ctrl+B): the gateway's EEPROM then holds the new name, and a
#      screenshot of the window is kept;
#   4. the uninstaller removes silently what the installer put there;
# and the device watch hears the device-change message as Windows broadcasts it.
# tests/windows/wine-test.sh PROGRAMS [LINUX_TK570]: PROGRAMS is the Windows build folder (with
# bin/ and the setup), LINUX_TK570 the Linux build's tk570 (build/cli/tk570 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
programs=$(cd "$1" && pwd)
linux_tk570="${2:-$root/build/cli/tk570}"
work="$programs/wine-test"
rm -rf "$work"
mkdir -p "$work/home"
version=$(sed -n 's/^project(tk570_konfigurator VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup="$programs/tk570-konfigurator-$version-setup.exe"

# A home of its own: wine links the documents folder (where the settings folder goes) to it.
# No menu entries or file types for the desktop (winemenubuilder): they stay out of the test too.
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
# German, as most installers have it (wine takes the language from LANG).
wine() { LANG=de_DE.UTF-8 "$wine_program" "$@"; }
wine_program=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null || true' EXIT
failures=0
check() { # what, then a command that must succeed
    local what=$1
    shift
    if "$@"; then
        echo "  ok    $what"
    else
        echo "  FAIL  $what"
        failures=$((failures + 1))
    fi
}
windows_path() { echo "Z:${1//\//\\}"; }

wine wineboot -i >/dev/null 2>&1
"$wineserver" -w

echo "The installer:"
wine "$setup" /S
"$wineserver" -w
installed="$WINEPREFIX/drive_c/Program Files/TK570 Konfigurator"
for file in tk570-konfigurator.exe tk570.exe tk570-hardware-check.exe german.txt english.txt \
    translations/qtbase_de.qm LICENSE.txt Uninstall.exe; do
    check "installs $file" test -f "$installed/$file"
done
check "makes the start-menu entry" test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TK570 Konfigurator.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TK570 Konfigurator'
check "registers version $version for uninstalling" \
    grep -q "$version" <(wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null)
tk570="C:\\Program Files\\TK570 Konfigurator\\tk570.exe"
check "tk570.exe --version" grep -qx "tk570 $version" <(wine "$tk570" --version | tr -d '\r')
# Wine has no interface to give; the HID library's Windows form looks through its HID devices.
check "the hardware check looks through the HID library and finds no interface" bash -c '
    output=$("$0" "$1"); status=$?
    [[ $status -eq 1 && $output == *"through the HID library"* && $output == *"No IO-Warrior interface found."* ]]' \
    "$wine_program" "C:\\Program Files\\TK570 Konfigurator\\tk570-hardware-check.exe"

# The device watch, with the device-change message as Windows sends it. A program with windows
# needs a wine session started on a display: the one of the programs before has ended first.
"$wineserver" -w
check "the device watch hears the device-change message" \
    xvfb-run -a env LANG=de_DE.UTF-8 "$wine_program" "$programs/bin/tk570-device-watch-check.exe"

echo "The command line, against the Linux program's:"
python3 "$root/tools/crafted-gateway.py" "$work/gateway.txt" 1503
for side in linux windows; do
    mkdir -p "$work/$side"
    cp "$work/gateway.txt" "$work/$side/gateway.txt"
done
run_side() { # side, then tk570's arguments after the state file's option
    local side=$1
    shift
    if [[ $side == linux ]]; then
        (cd "$work/linux" && "$linux_tk570" --language de --simulate="$work/linux/gateway.txt" "$@")
    else
        (cd "$work/windows" &&
            wine "$tk570" --language de --simulate="$(windows_path "$work/windows/gateway.txt")" "$@" | tr -d '\r')
    fi
}
# The backup with one name changed, as an installer edits a configuration file.
for side in linux windows; do
    run_side "$side" show --json >"$work/$side/show.json"
    run_side "$side" backup backup.json >/dev/null
    sed 's/"Wohnzimmer"/"Wohnzimmer Süd"/' "$work/$side/backup.json" >"$work/$side/edited.json"
    run_side "$side" restore edited.json --yes >/dev/null
    cp "$work/$side/gateway.txt" "$work/$side/after-restore.txt"
    run_side "$side" factory-reset --yes >/dev/null
done
# Each configuration says when it was saved: the rest is the same to the byte.
unsaved() { grep -v '"saved":' "$1"; }
check "show --json prints the same" cmp -s <(unsaved "$work/linux/show.json") <(unsaved "$work/windows/show.json")
check "show --json names the transmitters" grep -q "Wohnzimmer" "$work/windows/show.json"
check "backup writes the same file" cmp -s <(unsaved "$work/linux/backup.json") <(unsaved "$work/windows/backup.json")
check "restore --yes leaves the same gateway" cmp -s "$work/linux/after-restore.txt" "$work/windows/after-restore.txt"
check "factory-reset --yes leaves the same gateway" cmp -s "$work/linux/gateway.txt" "$work/windows/gateway.txt"
eeprom_names() { # the channel names block the state file's EEPROM holds
    python3 - "$1" <<'PY'
import sys
rows = {}
for line in open(sys.argv[1], encoding="latin-1"):
    fields = line.split()
    if fields and fields[0] == "eeprom":
        rows[int(fields[1], 16)] = bytes(int(b, 16) for b in fields[2:])
eeprom = b"".join(rows[a] for a in sorted(rows))
print(eeprom[:eeprom.find(b"\\\\END") + 5].decode("latin-1"))
PY
}
check "restore --yes wrote the changed name" grep -q "4;Wohnzimmer Süd;Alle an;Alle aus;Szene Kino;Szene Lesen" \
    <(eeprom_names "$work/windows/after-restore.txt")
check "factory-reset --yes erased the names" bash -c '! grep -q "Wohnzimmer" "$0"' \
    <(eeprom_names "$work/windows/gateway.txt")

echo "The window program, driven through the X server:"
python3 "$root/tools/crafted-gateway.py" "$work/window.txt" 1503
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
# Runs under xvfb-run: a window manager, the installed program, and a hand's keys.
set -u
export HOME="$HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LANG=de_DE.UTF-8
openbox >/dev/null 2>&1 &
sleep 1
"$wine_program" "C:\\\\Program Files\\\\TK570 Konfigurator\\\\tk570-konfigurator.exe" \
    --simulate="$(windows_path "$work/window.txt")" >"$work/window-program.log" 2>&1 &
# Each key held as a hand holds it, 120 ms.
press() { xdotool key --delay 120 "\$@"; }
# Waits up to 30 s (or the tenths of a second given) for a window whose title begins so; gives
# its id.
window() {
    for _ in \$(seq "\${2:-300}"); do
        found=\$(xdotool search --onlyvisible --name "^\$1" 2>/dev/null | head -n 1)
        [[ -n \$found ]] && { echo "\$found"; return 0; }
        sleep 0.1
    done
    echo "no window \$1" >&2
    return 1
}
gone() {
    for _ in \$(seq 300); do
        xdotool search --onlyvisible --name "^\$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "window \$1 stays" >&2
    return 1
}
main=\$(window "TK570 Konfigurator") || exit 1
window "TK570 Simulator" >/dev/null || exit 1
sleep 1
xdotool windowactivate --sync "\$main" 2>/dev/null || xdotool windowfocus --sync "\$main"
press ctrl+i
# Connected once the progress window has come and gone.
window "Bitte warten" 50 >/dev/null 2>&1 && gone "Bitte warten"
sleep 1
import -window root "$work/connected.png"
# The second transmitter (channel 2, "Küche"), its key A's name.
press Down Tab ctrl+a
xdotool type --delay 120 "Wandlicht"
sleep 0.5
import -frame -window "\$main" "$work/windows-main.png"
press ctrl+w
window "Fortfahren" >/dev/null || exit 1
press alt+o
window "Hinweis" >/dev/null || exit 1
import -window root "$work/written.png"
press Return
gone "Hinweis"
sleep 1
press ctrl+b
for _ in \$(seq 300); do
    pgrep -f tk570-konfigurator.exe >/dev/null || exit 0
    sleep 0.1
done
echo "the window program did not end" >&2
exit 1
SH
chmod +x "$work/drive.sh"
"$wineserver" -w
check "the window program connects, writes a key name and ends" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
check "the gateway's EEPROM holds the new key name" grep -q "2;Küche;Wandlicht;Theke;;" \
    <(eeprom_names "$work/window.txt")
check "the other names stay" grep -q "4;Wohnzimmer;Alle an;Alle aus;Szene Kino;Szene Lesen" \
    <(eeprom_names "$work/window.txt")
check "the log is in the documents folder" bash -c 'ls "$0"/Documents/*/"TK570 Konfigurator"/log.txt' "$HOME" >/dev/null

echo "The uninstaller:"
wine "$installed/Uninstall.exe" /S
"$wineserver" -w
check "removes the programs" test ! -e "$installed/tk570-konfigurator.exe"
check "removes the folder" test ! -e "$installed"
check "removes the start-menu entry" test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TK570 Konfigurator.lnk"

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) failed; the pictures and logs are in $work" >&2
    exit 1
fi
echo "All checks passed; the window's picture: $work/windows-main.png"
