#!/usr/bin/env python3
"""Writes a simulated gateway's state file: three named transmitters (channels 1, 2 and 4) and
the default function table, behind an interface of the given product (1501 the IO-Warrior24, the
default; 1503 the IO-Warrior56). Used for the screenshots and the Windows test.

    crafted-gateway.py FILE [PRODUCT]
"""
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
lines = ["tk570-simulator 1", "interface %s 00001A2B" % (sys.argv[2] if len(sys.argv) > 2 else "1501")]
lines += ["transmitter %s Handsender %d" % (keys[c][0], c) for c in sorted(keys)]
for channel in range(1, 33):
    id_, b1, b2 = keys.get(channel, ("-", "00", "00"))
    lines.append("channel %d %s %s %s" % (channel, id_, b1, b2))
lines.append("bridge " + " ".join(["03", "01", "02", "00", "06", "3E", "BE", "F5", "FF", "FF", "FF", "FF", "FF",
                                   "FE", "FE", "FF"] + ["00"] * 16))
for row in range(0, 8192, 32):
    lines.append("eeprom %04X %s" % (row, " ".join("%02X" % b for b in eeprom[row:row + 32])))
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
