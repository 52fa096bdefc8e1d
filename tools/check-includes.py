#!/usr/bin/env python3
"""Checks the folders' includes against the layer table in HACKING.md.

`#include "a/X.h"` in folder b is an arrow b -> a. The table's "Links to" column gives each folder's
own arrows; a folder may include from every folder they reach, directly or through the arrows of the
folders below, as CMake hands a linked library's libraries on. The check fails on
- an include that points up or sideways: into a folder the including folder's arrows do not reach,
- a folder holding sources that the table does not list,
- a folder's CMakeLists.txt that links other tk570_ libraries than its row names,
- a cycle among the table's arrows or among the includes.
A folder below the root with a HACKING.md of its own is a sample tree for this check, not a source.
Usage: check-includes.py [source root]   (the table is read from the root's HACKING.md)"""
import pathlib
import re
import sys

SOURCES = (".h", ".cpp")
root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
guide = root / "HACKING.md"
include = re.compile(r'^\s*#\s*include\s+"(([a-z]+)/[^"]*)"')
link_call = re.compile(r"target_link_libraries\s*\(([^)]*)\)")
problems = []


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def read_layer_table():
    """Each folder's arrows, from the guide's table with the columns Folder and Links to. A link
    that is one lower-case word names a folder; anything else (Qt Core, the standard library) lies
    outside the source tree. A remark in parentheses is not part of the name."""
    lines = guide.read_text(encoding="utf-8").splitlines()
    for start, line in enumerate(lines):
        header = cells(line) if line.lstrip().startswith("|") else []
        if "Folder" in header and "Links to" in header:
            break
    else:
        sys.exit(f"{guide}: no layer table (a table with the columns Folder and Links to)")
    folder_column, links_column = header.index("Folder"), header.index("Links to")
    links = {}
    for line in lines[start + 2:]:
        if not line.lstrip().startswith("|"):
            break
        row = cells(line)
        links[row[folder_column].strip("`").rstrip("/")] = [
            re.sub(r"\(.*\)", "", entry).strip() for entry in row[links_column].split(",")
        ]
    for folder, entries in links.items():
        named = {entry for entry in entries if re.fullmatch(r"[a-z]+", entry)}
        for unknown in sorted(named - links.keys()):
            problems.append(f"{guide.name}: {folder}/ links to {unknown}, which is no folder of the table")
        links[folder] = named & links.keys()
    return links


def reach(arrows, start):
    seen, todo = set(), list(arrows.get(start, ()))
    while todo:
        folder = todo.pop()
        if folder not in seen:
            seen.add(folder)
            todo.extend(arrows.get(folder, ()))
    return seen


def find_cycle(arrows):
    state, path = {}, []

    def visit(folder):
        state[folder] = "open"
        path.append(folder)
        for target in sorted(arrows.get(folder, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        state[folder] = "done"
        path.pop()
        return None

    for folder in sorted(arrows):
        if folder not in state:
            cycle = visit(folder)
            if cycle:
                return cycle
    return None


def files_in(folder):
    """The folder's files at any depth, leaving out sample trees (folders with a guide of their own)."""
    for path in sorted(folder.iterdir()):
        if path.is_dir():
            if not (path / guide.name).exists():
                yield from files_in(path)
        else:
            yield path


def source_folders():
    """Top-level folders that hold sources at any depth; build trees, and folders of build trees
    (build-windows/ holds two), do not count."""
    def build_tree(folder):
        return (folder / "CMakeCache.txt").exists() or any(
            (sub / "CMakeCache.txt").exists() for sub in folder.iterdir() if sub.is_dir())

    found = set()
    for folder in root.iterdir():
        if folder.is_dir() and not folder.name.startswith(".") and not build_tree(folder):
            if any(p.suffix in SOURCES for p in files_in(folder)):
                found.add(folder.name)
    return found


def linked_folders(folder, table):
    """The folders whose tk570_ libraries the folder's CMakeLists.txt files link, or None without one."""
    lists = [p for p in files_in(root / folder) if p.name == "CMakeLists.txt"]
    if not lists:
        return None
    linked = set()
    for cmake_list in lists:
        for call in link_call.findall(cmake_list.read_text(encoding="utf-8")):
            for word in call.split()[1:]:
                name = word.removeprefix("tk570_")
                if name != word and name in table and name != folder:
                    linked.add(name)
    return linked


table = read_layer_table()
for folder in sorted(source_folders() - table.keys()):
    problems.append(f"{folder}/ holds sources but is not in {guide.name}'s layer table")

for folder in sorted(table):
    linked = linked_folders(folder, table)
    if linked is not None and linked != table[folder]:
        problems.append(f"{folder}/: its CMakeLists.txt links {', '.join(sorted(linked)) or 'no folder'}, "
                        f"its row in {guide.name} {', '.join(sorted(table[folder])) or 'no folder'}")

includes = {folder: set() for folder in table}
for folder in sorted(table):
    allowed = reach(table, folder)
    for source in files_in(root / folder):
        if source.suffix not in SOURCES:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            header, target = match.groups()
            if target == folder or not (target in table or (root / target).is_dir()):
                continue  # the folder's own header, or one from outside the source tree
            includes[folder].add(target)
            if target not in allowed:
                direction = "up" if folder in reach(table, target) else "sideways"
                may = ", ".join(f"{f}/" for f in sorted(allowed)) + " only" if allowed else "no other folder"
                problems.append(f"{source.relative_to(root)}:{number}: include \"{header}\" points "
                                f"{direction}: {folder}/ may include from {may}")

for name, arrows in (("layer table cycle", table), ("include cycle", includes)):
    cycle = find_cycle(arrows)
    if cycle:
        problems.append(f"{name}: {' -> '.join(cycle)}")

for folder in sorted(includes):
    print(f"{folder} -> {' '.join(sorted(includes[folder])) or '(nothing)'}")
sys.stdout.flush()
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"every include follows the layers of {guide.name}, and no cycle")
