#!/usr/bin/env bash
# Builds the test machine's initramfs: busybox, udev's daemon, the USB modules of the unpacked Debian kernel,
# the gadget, the scenario program and the hardware check with the shared libraries they need
# (libhidapi-libusb and libusb-1.0 among them), and the language files.
# Usage: make-initramfs.sh <kernel-tree> <busybox> <udevadm> <build-dir> <source-dir> <out.cpio.gz>
set -euo pipefail
ktree=$1 busybox=$2 udevadm=$3 build=$4 source=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
mkdir -p "$root"/{bin,proc,sys,dev,tmp,run,etc,lib/modules,lib/systemd,opt/tk570/lang}
cp "$busybox" "$root/bin/busybox"
cp "$here/init" "$root/init"
chmod 755 "$root/init"
modules=$(echo "$ktree"/lib/modules/*)
for module in usb-common usbcore udc-core dummy_hcd configfs libcomposite usb_f_fs iowarrior; do
    file=$(find "$modules" -name "$module.ko*" | head -n 1)
    [[ -n "$file" ]] || { echo "module $module not found in $modules" >&2; exit 1; }
    case "$file" in
        *.xz) xz -dc "$file" >"$root/lib/modules/$module.ko" ;;
        *.zst) zstd -qdc "$file" >"$root/lib/modules/$module.ko" ;;
        *) cp "$file" "$root/lib/modules/$module.ko" ;;
    esac
done
# with_libraries <program> [<place in the machine>]: the program and the shared libraries it needs
with_libraries() {
    cp "$1" "$root${2:-/opt/tk570/$(basename "$1")}"
    for library in $(ldd "$1" | grep -o '/[^ ]*' | sort -u); do
        mkdir -p "$root$(dirname "$library")"
        cp -L "$library" "$root$library"
    done
}
with_libraries "$build/tests/vm/tk570-vm-gadget"
with_libraries "$build/tests/vm/tk570-vm-scenario"
with_libraries "$build/hardware/tk570-hardware-check"
# The HID library turns the chips' USB strings (serial numbers) with iconv, whose UTF-16 converter
# is a module of the C library.
gconv=$(echo /usr/lib/*/gconv/UTF-16.so | xargs dirname)
mkdir -p "$root$gconv"
cp "$gconv"/gconv-modules "$gconv"/gconv-modules.cache "$gconv"/UTF-16.so "$root$gconv/"
[[ -d "$gconv/gconv-modules.d" ]] && cp -r "$gconv/gconv-modules.d" "$root$gconv/"
# udevadm is udev's daemon when called by that name.
with_libraries "$udevadm" /lib/systemd/systemd-udevd
cp "$source"/resources/lang/*.txt "$root/opt/tk570/lang/"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$out"
