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
python3 - "$work/gateway.txt" <<'PY'
import sys
names = ["1;Flur EG;Licht;Aus;Rollo auf;Rollo ab", "2;Küche;Decke;Theke;;", "3;;;;;",
         "4;Wohnzimmer;Alle an;Alle aus;Szene Kino;Szene Lesen"] + ["%d;;;;;" % n for n in range(5, 33)]
block = "\\".join(names) + "\\\\END"
functions = ("EIN/AUS 1-Tast-Bedienung Alle;EIN/AUS 2-Tast-Bedienung Alle;DIMMEN 1-Tast-Bedienung Alle;"
             "DIMMEN 2-Tast-Bedienung Alle;TOTMANN 1-Tast-Bedienung Alle;DIMMEN 25% Alle;DIMMEN 75% Alle;"
             "SZENEN 0-15 Alle;END")
eeprom = bytearray(b"\xff" * 8192)
eeprom[0:len(block)] = block.encode("latin-1")
eeprom[0x1C00:0x1C00 + len(functions)] = functions.encode("latin-1")
keys = {1: ("00A10001", "32", "00"), 2: ("00A10002", "04", "00"), 4: ("00A10004", "02", "AE")}
lines = ["tk570-simulator 1", "interface 1501 00001A2B"]
lines += ["transmitter %s Handsender %d" % (keys[c][0], c) for c in sorted(keys)]
for channel in range(1, 33):
    id_, b1, b2 = keys.get(channel, ("-", "00", "00"))
    lines.append("channel %d %s %s %s" % (channel, id_, b1, b2))
lines.append("bridge " + " ".join(["03", "01", "02", "00", "06", "3E", "BE", "F5", "FF", "FF", "FF", "FF", "FF",
                                   "FE", "FE", "FF"] + ["00"] * 16))
for row in range(0, 8192, 32):
    lines.append("eeprom %04X %s" % (row, " ".join("%02X" % b for b in eeprom[row:row + 32])))
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY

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
