#!/usr/bin/env bash
# usb-printer-gadget.sh: a USB printer made of this machine's own USB device controller
# (dummy_hcd, or a real one on a board with a device port), through configfs and the
# kernel's printer function. The host side is the real usblp driver: /dev/usb/lpN, which
# any program can print to; the device side is /dev/g_printerN, which
# `virtual-printer --attach` serves. Run as root.
#
#   usb-printer-gadget.sh up [--id ID] [--udc UDC] [--name NAME]
#       creates the gadget and plugs it in; prints its device end (/dev/g_printerN).
#       ID is the IEEE 1284 device ID the host reads (default
#       "MFG:posbench;MDL:Virtual Receipt Printer;CMD:ESC/POS;CLS:PRINTER;").
#       UDC is a name in /sys/class/udc (default: the first one no gadget is on).
#   usb-printer-gadget.sh unplug [--name NAME]   the host sees the printer go away
#   usb-printer-gadget.sh plug [--udc UDC] [--name NAME]   and come back
#   usb-printer-gadget.sh down [--name NAME]     unplugs it and removes the gadget
#
# Without a controller, load one first: `modprobe dummy_hcd` gives a host and a device
# controller in one machine (and `modprobe usblp` the host's driver, if udev does not).
set -euo pipefail

usage() {
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

command=${1:-}
[ -n "$command" ] || usage
shift
id="MFG:posbench;MDL:Virtual Receipt Printer;CMD:ESC/POS;CLS:PRINTER;"
udc=""
name="posbench-printer"
while [ $# -gt 0 ]; do
  case $1 in
    --id) id=${2:?--id needs a value}; shift 2 ;;
    --udc) udc=${2:?--udc needs a value}; shift 2 ;;
    --name) name=${2:?--name needs a value}; shift 2 ;;
    *) usage ;;
  esac
done
case $name in */* | .* | "") echo "usb-printer-gadget: '$name' cannot name a gadget" >&2; exit 2 ;; esac

fail() {
  echo "usb-printer-gadget: $*" >&2
  exit 1
}

config=/sys/kernel/config
gadget=$config/usb_gadget/$name
function=$gadget/functions/printer.0
configuration=$gadget/configs/c.1

# configfs and the printer function, loaded when they are modules not yet in.
ensure_configfs() {
  if [ ! -d "$config/usb_gadget" ]; then
    if command -v modprobe >/dev/null; then modprobe -q libcomposite 2>/dev/null || true; fi
    grep -qw configfs /proc/mounts || mount -t configfs none "$config" 2>/dev/null || true
  fi
  [ -d "$config/usb_gadget" ] || fail "no USB gadget support in configfs ($config/usb_gadget): load libcomposite"
  if command -v modprobe >/dev/null; then modprobe -q usb_f_printer 2>/dev/null || true; fi
}

# The processes holding a descriptor of a printer gadget's device end.
gadget_holders() {
  # find fails on a process that ends while it looks: what it found stands.
  find /proc/[0-9]*/fd -lname '/dev/g_printer*' 2>/dev/null | cut -d/ -f3 | sort -u || true
}

# The first device controller no gadget is bound to (its "function" names the one that is).
free_controller() {
  local entry
  for entry in /sys/class/udc/*; do
    [ -e "$entry" ] && [ -z "$(cat "$entry/function" 2>/dev/null)" ] && { echo "${entry##*/}"; return 0; }
  done
  return 0
}

printer_nodes() {
  local entry
  for entry in /sys/class/usb_printer_gadget/*; do
    [ -e "$entry" ] && echo "/dev/${entry##*/}"
  done
  return 0
}

plug() {
  [ -n "$(cat "$gadget/UDC")" ] && return 0
  # A descriptor of the device end held across an unplug and the next plug-in makes the
  # kernel hit a BUG when it is closed: whoever serves the printer closes it at the
  # unplug, and the gadget is not plugged in again while one is still open.
  local holders
  holders=$(gadget_holders)
  [ -z "$holders" ] || fail "a printer gadget's device end is still open (process ${holders//$'\n'/ }): close it before plugging in again"
  if [ -z "$udc" ]; then
    udc=$(free_controller)
    [ -n "$udc" ] || fail "no free USB device controller in /sys/class/udc: load dummy_hcd (num=N gives N), or use a board with a device port"
  fi
  [ -e "/sys/class/udc/$udc" ] || fail "no USB device controller $udc in /sys/class/udc"
  local before node
  before=" $(printer_nodes | tr '\n' ' ')"
  echo "$udc" > "$gadget/UDC" || fail "$udc would not take the gadget (is another gadget on it?)"
  # The device end is the node the plug-in made.
  for node in $(printer_nodes); do
    case $before in *" $node "*) ;; *) echo "$node"; return 0 ;; esac
  done
}

unplug() {
  [ -d "$gadget" ] || fail "there is no gadget $name"
  [ -z "$(cat "$gadget/UDC")" ] || echo "" > "$gadget/UDC"
}

up() {
  ensure_configfs
  [ ! -e "$gadget" ] || fail "gadget $name exists already: take it down first"
  mkdir "$gadget"
  # The IDs of the Linux printer gadget.
  echo 0x0525 > "$gadget/idVendor"
  echo 0xa4a8 > "$gadget/idProduct"
  echo 0x0200 > "$gadget/bcdUSB"
  mkdir "$gadget/strings/0x409"
  echo posbench > "$gadget/strings/0x409/manufacturer"
  echo "Virtual Receipt Printer" > "$gadget/strings/0x409/product"
  echo "$name" > "$gadget/strings/0x409/serialnumber"
  mkdir "$function" || fail "no printer function (load usb_f_printer)"
  # The ID is taken only before the function is part of a configuration, and the host
  # reads it two characters short: two padding spaces follow it.
  printf '%s  ' "$id" > "$function/pnp_string"
  mkdir "$configuration" "$configuration/strings/0x409"
  echo "Printer" > "$configuration/strings/0x409/configuration"
  echo 2 > "$configuration/MaxPower"
  ln -s "$function" "$configuration/"
  plug
}

down() {
  [ -d "$gadget" ] || return 0
  unplug
  rm -f "$configuration/printer.0"
  rmdir "$configuration/strings/0x409" "$configuration" 2>/dev/null || true
  rmdir "$function" "$gadget/strings/0x409" "$gadget"
}

case $command in
  up) up ;;
  plug) ensure_configfs; [ -d "$gadget" ] || fail "there is no gadget $name: use up"; plug ;;
  unplug) unplug ;;
  down) down ;;
  *) usage ;;
esac
