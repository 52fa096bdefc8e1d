# Sourced by the build scripts: step NAME prints on standard error how long the step before took,
# all_steps the time since the script began.
started=$(date +%s)
step_started=$started
step() {
    local now
    now=$(date +%s)
    printf '  %-30s %5d s\n' "$1" $((now - step_started)) >&2
    step_started=$now
}
all_steps() {
    printf '  %-30s %5d s\n' "in all" $(($(date +%s) - started)) >&2
}
