#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/, in German and English: the program's real windows on a
# simulated gateway with a few named transmitters, under Xvfb with the Openbox window manager, so
# that title bars and frames show as on a desktop. Needs a built tree (bash tools/build.sh) and
# xvfb, openbox, imagemagick and x11-utils (apt-get install xvfb openbox imagemagick x11-utils).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n "${KEEP:-}" ]] && trap - EXIT

# A gateway with three named transmitters and the default function table.
python3 "$root/tools/crafted-gateway.py" "$work/gateway.txt"

mkdir -p "$root/docs/screenshots"
cat >"$work/take.sh" <<SH
#!/usr/bin/env bash
set -e
openbox &
sleep 1
for language in de en; do
    "$root/build/tools/screenshot-tour/tk570-screenshot-tour" "$work/gateway.txt" "$root/resources/lang" \
        "$root/docs/screenshots" "\$language"
done
SH
chmod +x "$work/take.sh"
HOME="$work" xvfb-run -a -s "-screen 0 1600x1000x24" "$work/take.sh"
