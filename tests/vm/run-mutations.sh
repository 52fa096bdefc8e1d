#!/usr/bin/env bash
# Proves that the virtual-machine suite catches the faults of tests/vm/mutations.txt: for each
# mutation, a copy of the tree gets that one line changed, the machine's programs are built from
# it and the suite runs until its first failing scenario. A mutation the suite lets pass is
# reported as SURVIVED, one that does not build as such; either makes the run fail. Takes some minutes a mutation (one build of a
# changed file, then the scenarios up to the one that fails).
#
# Usage: run-mutations.sh <source-dir> <work-dir> [mutation-name...]
# The copy and its build folder stay in <work-dir>, so later runs build only what changed; the
# suite's output of each mutation is <work-dir>/suite-<mutation>.log, its scenarios' consoles are kept
# in <work-dir>/logs/<mutation>/.
set -uo pipefail
source=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
shift 2
here=$(cd "$(dirname "$0")" && pwd)
chosen=" $* "
copy=$work/tree
build=$work/build

# The tree as it is now (uncommitted changes included), without build folders. Only files whose
# bytes differ are written, so the copy's build folder rebuilds only what changed.
mkdir -p "$copy"
(cd "$source" && git ls-files -z) | python3 -c '
import os, shutil, sys
source, copy = sys.argv[1:3]
for name in sys.stdin.read().split("\0"):
    if not name or not os.path.isfile(os.path.join(source, name)):
        continue
    target = os.path.join(copy, name)
    new = open(os.path.join(source, name), "rb").read()
    if not os.path.exists(target) or open(target, "rb").read() != new:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, name), target)
        os.utime(target)
' "$source" "$copy"
[[ -f "$build/build.ninja" ]] ||
    cmake -S "$copy" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK570_BUILD_BENCH=OFF \
        -DTK570_VM_SUITE=ON >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
targets=(tk570-vm-gadget tk570-vm-scenario tk570-hardware-check)

# replace <file> <from> <to>: the one line that holds <from> (blanks around it aside) becomes <to>,
# indented as before. Written afresh, so the build sees the change, and so is the way back.
replace() {
    python3 - "$1" "$2" "$3" <<'PYTHON'
import sys
path, old, new = sys.argv[1:4]
lines = open(path, encoding="utf-8").read().split("\n")
hits = [i for i, line in enumerate(lines) if line.strip() == old]
if len(hits) != 1:
    sys.exit(f"{path}: {len(hits)} lines are '{old}', one was expected")
indent = lines[hits[0]][: len(lines[hits[0]]) - len(lines[hits[0]].lstrip())]
lines[hits[0]] = indent + new
open(path, "w", encoding="utf-8").write("\n".join(lines))
PYTHON
}

trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"$1"; }

unproven=0
results=()
while IFS='|' read -r -u 3 name file from to; do
    name=$(trim "$name")
    [[ -z "$name" || "$name" == \#* ]] && continue
    [[ "$chosen" == "  " || "$chosen" == *" $name "* ]] || continue
    file=$(trim "$file") from=$(trim "$from") to=$(trim "$to")
    replace "$copy/$file" "$from" "$to" || exit 1
    if ! cmake --build "$build" --target "${targets[@]}" >"$work/build-$name.log" 2>&1; then
        result="DOES NOT BUILD (see $work/build-$name.log)"  # proves nothing about the suite
        unproven=$((unproven + 1))
    else
        # One work folder for the suite: the kernel is fetched and unpacked once.
        rm -f "$work"/vm/*.log
        VM_STOP_AT_FIRST_FAILURE=1 bash "$here/run-vm-suite.sh" "$copy" "$build" "$work/vm" \
            >"$work/suite-$name.log" 2>&1
        rm -rf "$work/logs/$name" && mkdir -p "$work/logs/$name" && cp "$work"/vm/*.log "$work/logs/$name/"
        caught=$(awk '$2 == "FAIL" { print $1; exit }' "$work/suite-$name.log")
        if [[ -n "$caught" ]]; then
            result="killed by $caught"
        else
            result="SURVIVED ($(tail -n 1 "$work/suite-$name.log"))"
            unproven=$((unproven + 1))
        fi
    fi
    replace "$copy/$file" "$to" "$from" || exit 1
    results+=("$(printf '%-38s %s' "$name" "$result")")
    echo "${results[-1]}"
done 3<"$source/tests/vm/mutations.txt"
echo "${#results[@]} mutations, $unproven not caught by the suite"
((unproven == 0))
