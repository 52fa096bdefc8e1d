#!/usr/bin/env bash
# The program against the kernel's own iowarrior driver: Debian's kernel boots under QEMU
# (software emulation), an emulated IO-Warrior24 or IO-Warrior56 answers with the simulated
# gateway, and the program's flows run through the real backend. One line per scenario and a
# closing "N passed, N failed"; each machine has a time limit and each scenario's expected
# output lines are checked whole, not only its exit status.
#
# Usage: run-vm-suite.sh <source-dir> <build-dir> <work-dir> [scenario...]
# With VM_STOP_AT_FIRST_FAILURE=1 the scenarios after the first failing one are left out (the
# mutation runs: one failure is all they need to know).
# The kernel, busybox and udev are fetched with apt-get download and unpacked into the work folder,
# never installed; QEMU comes from tools/packages.txt. When they cannot be fetched (no network,
# no Debian mirror), the suite says so and ends with status 77, which ctest counts as skipped;
# configure with -DTK570_VM_SUITE=OFF to leave it out.
set -uo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
mkdir -p "$3"
work=$(cd "$3" && pwd)
shift 3
here=$(cd "$(dirname "$0")" && pwd)
cd "$work" || exit 1
seconds() { date +%s.%N; }
since() { echo "$(seconds) $1" | awk '{printf "%.1f", $1 - $2}'; }
started=$(seconds)

kernelPackage() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }'; }
package=$(kernelPackage)
if [[ -z "$package" ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >/dev/null 2>&1
    package=$(kernelPackage)
fi
Skipped=77
[[ -n "$package" ]] || { echo "VM suite skipped: apt knows no Debian kernel package (no network or mirror?)"; exit $Skipped; }
if [[ ! -d "kernel-$package/boot" || ! -x busybox/bin/busybox || ! -x udev/bin/udevadm ]]; then
    rm -rf "kernel-$package" busybox udev ./*.deb
    if ! apt-get download "$package" busybox-static udev >download.log 2>&1; then
        cat download.log
        echo "VM suite skipped: the kernel $package, busybox-static and udev could not be fetched"
        exit $Skipped
    fi
    dpkg-deb -x "$package"_*.deb "kernel-$package" && dpkg-deb -x busybox-static_*.deb busybox &&
        dpkg-deb -x udev_*.deb udev
    rm -f ./*.deb
fi
# The ELF kernel inside the compressed image boots without running the kernel's own
# decompressor under emulation.
if [[ ! -s "vmlinux-$package" ]]; then
    image=$(echo "kernel-$package"/boot/vmlinuz-*)
    offset=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$image" | head -n 1 | cut -d: -f1)
    tail -c +$((${offset:-0} + 1)) "$image" | xz -dc --single-stream >"vmlinux-$package" 2>/dev/null
    if [[ "$(head -c 4 "vmlinux-$package" | od -An -tx1 | tr -d ' ')" != 7f454c46 ]]; then
        rm -f "vmlinux-$package"
        echo "no ELF kernel in $image"
        echo "0 passed, 1 failed"
        exit 1
    fi
fi
if ! "$here/make-initramfs.sh" "kernel-$package" busybox/bin/busybox udev/bin/udevadm "$build" "$source" \
    initramfs.cpio.gz; then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "kernel $package and initramfs ready: $(since "$started") s"

passed=0
failed=0
# scenario <name> <kernel arguments> <expected lines...>
# Each expected line must equal a whole line of the console (leading and trailing blanks aside),
# so "VM-RESULT 1" never matches "VM-RESULT 124". A program that ran into its time limit, or a
# machine that never finished, fails the scenario with its own word.
scenario() {
    local name=$1 arguments=$2
    shift 2
    if [[ ${#chosen[@]} -gt 0 && ! " ${chosen[*]} " == *" $name "* ]] ||
        [[ ${VM_STOP_AT_FIRST_FAILURE:-0} == 1 && $failed -gt 0 ]]; then
        return
    fi
    local start ok=1 missing=() lines
    start=$(seconds)
    "$here/run-vm.sh" "vmlinux-$package" initramfs.cpio.gz "$name.log" 300 "$arguments"
    lines=$(tr -d '\r' <"$name.log" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
    for pattern in "$@"; do
        grep -qxF -- "$pattern" <<<"$lines" || { ok=0; missing+=("missing: $pattern"); }
    done
    if grep -qxF -- "VM-TIMEOUT" <<<"$lines"; then
        ok=0
        missing+=("timed out: the program ran into its time limit")
    elif ! grep -qE -- "^VM-RESULT [0-9]+$" <<<"$lines"; then
        ok=0
        missing+=("unfinished: the machine ended without a result")
    fi
    if ((ok)); then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    printf '%-22s %-4s %6s s\n' "$name" "$( ((ok)) && echo ok || echo FAIL)" "$(since "$start")"
    for problem in "${missing[@]}"; do
        echo "    $problem   (see $work/$name.log)"
    done
}
chosen=("$@")

scenario main-job-24 "iow.pid=1501 iow.interval=1 iow.run=main-job" \
    "SCENARIO main-job PASS" "VM-RESULT 0"
scenario main-job-56 "iow.pid=1503 iow.run=main-job" "SCENARIO main-job PASS" "VM-RESULT 0"
# The same job through the HID backend: the driver unbound from the chip, hidapi over libusb
# reaching it through usbfs.
scenario hid-main-job-24 "iow.pid=1501 iow.interval=1 iow.driver=unbound iow.run=hid-main-job" "VM-UNBOUND" \
    "ok: no driver node: the HID backend was chosen" "SCENARIO hid-main-job PASS" "VM-RESULT 0"
scenario hid-main-job-56 "iow.pid=1503 iow.driver=unbound iow.run=hid-main-job" "VM-UNBOUND" \
    "ok: no driver node: the HID backend was chosen" "SCENARIO hid-main-job PASS" "VM-RESULT 0"
# Hot-plug with udevd running and the program's own device watch: no chip at the start (told), the
# 24 and the 56 plugged and the 56 chosen by its serial number, the unused 24 pulled (nothing
# changes), the 56 pulled while idle (told, and the end within a second).
scenario hot-plug "iow.pid=1501 iow.pid2=1503 iow.around=hotplug iow.run=hot-plug" \
    "offered: IO-Warrior24 SN: 00001A2B | IO-Warrior56 SN: 0000BEEF" "SCENARIO hot-plug PASS" "VM-RESULT 0"
# The 24 at its real pace of 8 ms a report: the fast timing's acknowledge polls through the driver.
scenario main-job-24-8ms "iow.pid=1501 iow.run=main-job" "ok: the fast EEPROM timing held" \
    "SCENARIO main-job PASS" "VM-RESULT 0"
# A restore and a factory reset cut by Ctrl+C and by SIGKILL in the middle, on both chips: the next
# connect reads away the answers the cut program left in the driver and completes the journal.
scenario interrupt-24 "iow.pid=1501 iow.interval=1 iow.run=interrupt" "SCENARIO interrupt PASS" "VM-RESULT 0"
scenario interrupt-56 "iow.pid=1503 iow.run=interrupt" "SCENARIO interrupt PASS" "VM-RESULT 0"
# An EEPROM that needs 12 ms for a write cycle: the transfer falls back to the fixed waits.
scenario slow-eeprom "iow.pid=1503 iow.write_cycle=12 iow.run=slow-eeprom" \
    "ok: the slow EEPROM made the program fall back to the fixed waits (logged)" \
    "SCENARIO slow-eeprom PASS" "VM-RESULT 0"
scenario hardware-check-24 "iow.pid=1501 iow.run=check" \
    "IO-Warrior24 SN: 00001A2B (report size 8)" "EIN/AUS 2-Tast-Bedienung Alle" "VM-RESULT 0"
# --hid with the driver bound: the HID library takes the chip from the driver while it holds it.
scenario hardware-check-hid-56 "iow.pid=1503 iow.run=check-hid" "through the HID library (hidapi)" \
    "IO-Warrior56 SN: 00001A2B (report size 64)" "EIN/AUS 2-Tast-Bedienung Alle" "VM-RESULT 0"
scenario two-chips "iow.pid=1501 iow.pid2=1503 iow.interval=1 iow.run=choose-second" \
    "offered: IO-Warrior24 SN: 00001A2B | IO-Warrior56 SN: 0000BEEF" "SCENARIO choose-second PASS" "VM-RESULT 0"
scenario eeprom-missing "iow.pid=1501 iow.missing=A0 iow.run=device-missing" \
    "SCENARIO device-missing PASS" "VM-RESULT 0"
scenario check-eeprom-missing "iow.pid=1501 iow.missing=A0 iow.run=check" \
    "EEPROM       0xA0: does not answer (252): no acknowledge" "VM-RESULT 1"
scenario lost-answer "iow.pid=1501 iow.interval=1 iow.lost=400 iow.run=lost-answer" \
    "ok: a failed connect is told: 107" "SCENARIO lost-answer PASS" "VM-RESULT 0"
scenario node-busy "iow.pid=1501 iow.around=busy iow.run=no-interface" \
    "problem: /dev/usb/iowarrior1: Device or resource busy" "SCENARIO no-interface PASS" "VM-RESULT 0"
scenario no-access "iow.pid=1501 iow.around=nonroot iow.run=no-interface" \
    "problem: /dev/usb/iowarrior0: Permission denied" "SCENARIO no-interface PASS" "VM-RESULT 0"
scenario unplug "iow.pid=1503 iow.around=unplug iow.run=unplug" \
    "VM-UNPLUGGED" "SCENARIO unplug PASS" "VM-RESULT 0"
# The same through the HID backend: hidapi's transfers fail once the chip is gone.
scenario hid-unplug "iow.pid=1503 iow.driver=unbound iow.around=unplug iow.run=unplug" "VM-UNBOUND" \
    "VM-UNPLUGGED" "SCENARIO unplug PASS" "VM-RESULT 0"
# The chip goes once the check has probed the bus (the transceiver's line is the marker).
scenario check-unplug "iow.pid=1501 iow.around=unplug iow.run=check" \
    "IO-Warrior24 SN: 00001A2B (report size 8)" "DALI bridge  0x40: answers (1)" \
    "EEPROM       0xA0: answers (1)" "transceiver  0xC4: answers (1)" "VM-UNPLUGGED" "interface gone" \
    "VM-RESULT 1"
# A busy machine (two busy loops, the program at the lowest priority beside them) and the 8-byte
# chip at 1 ms a report: the driver keeps at most 15 answer reports and drops the oldest, so a
# read must never have more than that on their way.
scenario read-under-load "iow.pid=1501 iow.interval=1 iow.around=load iow.run=full-read" \
    "SCENARIO full-read PASS" "VM-RESULT 0"
scenario check-under-load "iow.pid=1501 iow.interval=1 iow.around=load iow.run=check" \
    "EIN/AUS 2-Tast-Bedienung Alle" "VM-RESULT 0"

echo "total $(since "$started") s"
echo "$passed passed, $failed failed"
((failed == 0))
