#!/usr/bin/env bash
# Boots the test machine under QEMU with software emulation (TCG; KVM is neither needed nor
# used) and writes its console to a log; the machine powers itself off.
# Usage: run-vm.sh <kernel> <initramfs> <log> <seconds> [kernel arguments...]
# Exit status: QEMU's, or 124 when the time limit ended it.
set -uo pipefail
kernel=$1 initramfs=$2 log=$3 limit=$4
shift 4
timeout --kill-after=10 "$limit" qemu-system-x86_64 -accel tcg -m 768 -smp 1 -nographic -no-reboot \
    -nodefaults -serial stdio -kernel "$kernel" -initrd "$initramfs" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 $*" </dev/null >"$log" 2>&1
