#!/usr/bin/env python3
"""Fails when the folders' includes form a cycle: `#include "a/X.h"` in folder b makes b depend
on a, and the folders must form a layering (app and tests are leaves, nobody includes them).
Usage: check-include-cycles.py [source root]"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
include = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.M)
folders = {p.parent.name for p in root.glob("*/*.[ch]*") if p.suffix in (".h", ".cpp")}
folders -= {"tests", "bench", "build"}
edges = {f: set() for f in folders}
for folder in folders:
    for source in (root / folder).glob("*"):
        if source.suffix in (".h", ".cpp"):
            for target in include.findall(source.read_text(encoding="utf-8")):
                if target != folder:
                    edges[folder].add(target)


def find_cycle():
    state, path = {}, []

    def visit(folder):
        state[folder] = "open"
        path.append(folder)
        for target in sorted(edges.get(folder, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        state[folder] = "done"
        path.pop()
        return None

    for folder in sorted(edges):
        if folder not in state:
            cycle = visit(folder)
            if cycle:
                return cycle
    return None


cycle = find_cycle()
for folder in sorted(edges):
    print(f"{folder} -> {' '.join(sorted(edges[folder])) or '(nothing)'}")
if cycle:
    print("include cycle: " + " -> ".join(cycle), file=sys.stderr)
    sys.exit(1)
print("no include cycle between folders")
