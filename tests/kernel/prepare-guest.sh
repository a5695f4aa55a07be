#!/usr/bin/env bash
# prepare-guest.sh WORKDIR: Debian's own kernel and a busybox initramfs for the driver
# tier, cached in WORKDIR. The kernel package is fetched with apt-get download and
# unpacked with dpkg -x, never installed (installing rewrites /boot). Prints the kernel
# image and the initramfs, one a line. Exit 77 with a reason when a piece is missing.
set -euo pipefail
work=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
cd "$work"

busybox=/bin/busybox
[ -x "$busybox" ] && "$busybox" --list | grep -x insmod >/dev/null || { echo "busybox-static is not installed"; exit 77; }

package=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -n 1)
[ -n "$package" ] || { echo "no kernel package known to apt (run apt-get update)"; exit 77; }
version=${package#linux-image-}
if [ ! -f "kernel/boot/vmlinuz-$version" ]; then
  rm -rf download kernel
  mkdir download
  (cd download && apt-get download "$package" >/dev/null 2>&1) || { echo "apt-get download $package failed"; exit 77; }
  dpkg -x download/*.deb kernel
  rm -rf download
fi

# The modules the guest loads, each after the ones it depends on (their "depends=").
modules="usb-common usbcore xhci-hcd xhci-pci usbserial ftdi_sio
  configfs udc-core libcomposite dummy_hcd u_serial usb_f_acm usb_f_fs cdc-acm cp210x ch341 pl2303 usbmon
  virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
  netfs fscache 9pnet 9pnet_virtio 9p"
# A USB printer made of a printer gadget on dummy_hcd, and a parallel port.
modules="$modules usb_f_printer usblp parport parport_pc lp"
initramfs="$work/initramfs-$version.cpio.gz"
if [ ! -f "$initramfs" ] || [ "$here/guest-init.sh" -nt "$initramfs" ] || [ "$0" -nt "$initramfs" ]; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree"/{bin,dev,proc,sys,host,hosttmp,out,lib/modules}
  cp "$busybox" "$tree/bin/busybox"
  for applet in sh mount insmod mkdir cat echo poweroff chroot; do
    ln -s busybox "$tree/bin/$applet"
  done
  for module in $modules; do
    file=$(find "kernel/lib/modules/$version" -name "$module.ko" -print -quit)
    [ -n "$file" ] || { echo "module $module missing from $package"; exit 1; }
    cp "$file" "$tree/lib/modules/"
    echo "$module" >> "$tree/lib/modules/order"
  done
  cp "$here/guest-init.sh" "$tree/init"
  chmod +x "$tree/init"
  (cd "$tree" && find . | "$busybox" cpio -o -H newc 2>/dev/null | gzip -1) > "$initramfs.tmp"
  mv "$initramfs.tmp" "$initramfs"
fi
echo "$work/kernel/boot/vmlinuz-$version"
echo "$initramfs"
