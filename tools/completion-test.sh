#!/usr/bin/env bash
# The bash completion of tk570: each command line below, completed at its end, offers exactly the
# words named, in a folder with one file of each kind the commands take.
#
# Usage: completion-test.sh <completion file>   (needs the bash-completion package)
set -uo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source /usr/share/bash-completion/bash_completion
source "$completion"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir building
touch gateway.txt site.json sheet.pdf table.dli

# The words bash hands a completion function: split at blanks and at "=", the cursor at the end.
offered() {
    local line=$1
    local spaced=${line//=/ = }
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$spaced"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tk570 tk570 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

failed=0
while IFS='|' read -r line expected; do
    got=$(offered "$line")
    if [[ "$got" != "$expected" ]]; then
        echo "completion of '$line': got '$got', expected '$expected'"
        failed=1
    fi
done <<'CASES'
tk570 |backup factory-reset functions list report restore show
tk570 f|factory-reset functions
tk570 --simulate |backup factory-reset functions list report restore show
tk570 --simulate=|building gateway.txt sheet.pdf site.json table.dli
tk570 --simulate=gat|gateway.txt
tk570 --lang|--language
tk570 --language |de en
tk570 --language=|de en
tk570 --interface |
tk570 --interface 00001A2B functions im|import
tk570 --language en functions |export import
tk570 backup |building site.json
tk570 restore s|site.json
tk570 report |building sheet.pdf
tk570 functions import |building table.dli
tk570 functions export table.dli |
tk570 show --j|--json
tk570 --co|--complete-unfinished
tk570 --h|--help --hid
tk570 --hid |backup factory-reset functions list report restore show
CASES
exit $failed
