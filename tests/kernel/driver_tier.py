#!/usr/bin/python3
"""Boots Debian's kernel under QEMU and runs a program of the build in the guest, on
real kernel serial drivers: a 16550A UART as the guest's ttyS1 (8250 driver), a second
one as ttyS2 whose CTS is always low (a printer that is off), and an emulated FTDI
adapter as its ttyUSB0 (ftdi_sio). The guest's console is ttyS0. A parallel port
(parport_pc, lp) is its /dev/lp0, whose far end is the file parallel-port.bin of the
output folder. The guest's dummy_hcd carries the USB devices the guest program makes
itself: the USB serial devices (cdc_acm, cp210x, ch341, pl2303:
tests/kernel/usb_serial_device.h) and a USB printer (usblp).

driver_tier.py BUILD_DIR PROGRAM [ARGS...]

Each guest port's host end is a pseudo-terminal. ttyS2's is opened by QEMU as a host
serial device, whose modem lines QEMU passes to the guest: a pseudo-terminal has none,
so the guest sees CTS low for good. The guest program asks for what only
the host can do by writing a line "@@posbench ID COMMAND..." on its console; the host
answers "@@ok ID TEXT" or "@@fail ID TEXT" on the console's input. Commands:
  attach PORT DEVICE ARGS...  run virtual-scale or virtual-printer --attach on the host
                              end of PORT (s1 or u1), replacing what ran there
  detach PORT                 stop it
  cable                       join the host ends of s1 and u1, as a null-modem cable
  unplug [MS]                 pull the USB adapter out (QMP device_del), after MS
  plug                        put it back in (device_add)
  log PORT                    the device's log so far
The guest writes what it measured into /tmp/out, which is a folder of the host
(BUILD_DIR/kernel-vm/out); its exit code ends up there as exit-code.

Exit codes: the program's own; 77 when QEMU or the kernel cannot be had here (outside
CI, with a one-line reason); 1 when the guest hangs past the time limit.
"""
import json
import os
import re
import select
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The whole run, boot included; the guest's own checks take well under this.
TIME_LIMIT_S = float(os.environ.get("POSBENCH_KERNEL_TIME_LIMIT", "330"))
BOOT_LIMIT_S = 60
KVM_PROBE_LIMIT_S = 20
USB_DEVICE = "usb-serial,chardev=u1,id=usb1,bus=xhci.0"


def die_with_parent():
    """For the children: a tier killed by its time limit takes QEMU and the devices along."""
    import ctypes
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def skip(reason):
    """Skips outside CI; in CI a tier that cannot run is a failure."""
    if os.environ.get("CI") == "true":
        print("driver tier cannot run in CI: " + reason, file=sys.stderr)
        sys.exit(1)
    print("skipped: " + reason)
    sys.exit(77)


class Qmp:
    """The QEMU machine protocol on a unix socket: commands, and the events between."""

    def __init__(self, path):
        deadline = time.monotonic() + 10
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX)
                self.sock.connect(path)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.file = self.sock.makefile("rwb", buffering=0)
        self.events = []
        self.lock = threading.Lock()
        self._read()  # greeting
        self.command("qmp_capabilities")

    def _read(self):
        line = self.file.readline()
        if not line:
            raise RuntimeError("QMP connection closed")
        return json.loads(line)

    def command(self, name, **arguments):
        with self.lock:
            self.file.write((json.dumps({"execute": name, "arguments": arguments}) + "\n").encode())
            while True:
                message = self._read()
                if "event" in message:
                    self.events.append(message)
                    continue
                if "error" in message:
                    raise RuntimeError(name + ": " + message["error"].get("desc", "?"))
                return message.get("return")

    def wait_event(self, name, limit_s):
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            with self.lock:
                for i, event in enumerate(self.events):
                    if event["event"] == name:
                        del self.events[i]
                        return event
                self.sock.settimeout(max(0.01, deadline - time.monotonic()))
                try:
                    self.events.append(self._read())
                except (socket.timeout, TimeoutError):
                    pass
                finally:
                    self.sock.settimeout(None)
        return None


class AttachedDevice:
    """A virtual device program serving the host end of a guest port."""

    def __init__(self, program, args, tty, folder):
        os.makedirs(folder, exist_ok=True)
        self.log_path = os.path.join(folder, "log")
        self.log = open(self.log_path, "wb")
        # Its receipts and logs stay in its folder.
        self.proc = subprocess.Popen([program, "--attach", tty] + args, stdout=self.log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     cwd=folder, preexec_fn=die_with_parent)

    def wait_ready(self, limit_s=10):
        """Until the device says it serves the tty (its first line)."""
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            with open(self.log_path, "rb") as f:
                if b"\n" in f.read():
                    return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.02)
        return False

    def text(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class Cable:
    """Two host ends joined, as a null-modem cable between two ports: bytes only."""

    def __init__(self, a, b):
        self.fds = [os.open(a, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK),
                    os.open(b, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)]
        for fd in self.fds:
            raw_mode(fd)
        self.stop_r, self.stop_w = os.pipe()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        a, b = self.fds
        while True:
            ready, _, _ = select.select([a, b, self.stop_r], [], [])
            if self.stop_r in ready:
                return
            for src, dst in ((a, b), (b, a)):
                if src in ready:
                    try:
                        data = os.read(src, 4096)
                    except OSError:
                        continue
                    while data:
                        try:
                            data = data[os.write(dst, data):]
                        except BlockingIOError:
                            select.select([], [dst], [], 0.1)
                        except OSError:
                            break

    def stop(self):
        os.write(self.stop_w, b"x")
        self.thread.join(5)
        for fd in self.fds + [self.stop_r, self.stop_w]:
            os.close(fd)


class HeldLine:
    """The host end of ttyS2: a pseudo-terminal whose master is held and never read."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.path = os.ttyname(slave)
        raw_mode(slave)
        os.close(slave)

    def close(self):
        os.close(self.master)


def raw_mode(fd):
    attrs = termios.tcgetattr(fd)
    attrs[0] = 0
    attrs[1] = 0
    attrs[2] = termios.CS8 | termios.CREAD | termios.CLOCAL
    attrs[3] = 0
    termios.tcsetattr(fd, termios.TCSANOW, attrs)


# What the guest runs, in the host's tree: a fresh home and configuration, so the tools
# see the guest's own ports (no $POSBENCH_DEVICES), and lock files in /tmp.
RUN_SCRIPT = """cd /tmp
export HOME=/tmp XDG_CONFIG_HOME=/tmp/config XDG_DATA_HOME=/tmp/data POSBENCH_LOCK_DIR=/tmp/locks
export LANG=C.UTF-8 LC_ALL=C.UTF-8 PATH=/usr/bin:/bin
export GTEST_COLOR=no
unset POSBENCH_DEVICES DISPLAY
mkdir -p /tmp/locks
exec %s
"""


def write_run_script(out_dir, run, host_paths=()):
    with open(os.path.join(out_dir, "run.sh"), "w") as f:
        f.write(RUN_SCRIPT % run)
    # The guest's own /tmp hides the host's: what the run needs from there is bound back in.
    with open(os.path.join(out_dir, "host-tmp-paths"), "w") as f:
        for path in sorted({os.path.realpath(p) for p in host_paths}):
            if path.startswith("/tmp/") and "\n" not in path:
                f.write(path[len("/tmp/"):] + "\n")


def qemu_command(kernel, initramfs, out_dir, qmp_path, accel, held_line):
    append = "console=ttyS0 quiet loglevel=3 panic=-1"
    return ["qemu-system-x86_64", "-accel", accel, "-m", "1024", "-smp", "2",
            "-display", "none", "-vga", "none", "-monitor", "none", "-no-reboot",
            "-kernel", kernel, "-initrd", initramfs, "-append", append,
            "-chardev", "stdio,id=con,signal=off", "-serial", "chardev:con",
            "-chardev", "pty,id=s1", "-serial", "chardev:s1",
            "-chardev", "serial,id=s2,path=" + held_line, "-serial", "chardev:s2",
            "-device", "qemu-xhci,id=xhci",
            "-chardev", "pty,id=u1", "-device", USB_DEVICE,
            "-chardev", "file,id=p1,path=" + os.path.join(out_dir, "parallel-port.bin"),
            "-parallel", "chardev:p1",
            "-virtfs", "local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap",
            "-virtfs", "local,path=%s,mount_tag=out,security_model=none" % out_dir,
            "-qmp", "unix:%s,server=on,wait=off" % qmp_path]


class Guest:
    def __init__(self, build, work, accel, run, limit_s, host_paths):
        self.build = build
        self.work = work
        self.out = os.path.join(work, "out")
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.qmp_path = os.path.join(work, "qmp.sock")
        if os.path.exists(self.qmp_path):
            os.unlink(self.qmp_path)
        kernel, initramfs = prepare(work)
        write_run_script(self.out, run, host_paths)
        self.held_line = HeldLine()
        self.proc = subprocess.Popen(
            qemu_command(kernel, initramfs, self.out, self.qmp_path, accel, self.held_line.path),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=die_with_parent)
        self.deadline = time.monotonic() + limit_s
        self.ptys = {}
        self.devices = {}
        self.cable = None
        self.qmp = None
        self.console_log = open(os.path.join(work, "console.log"), "wb")
        self.stderr_lines = []
        self.timers = []
        self.pending = b""
        self.held = {}
        self.attached_count = 0
        shutil.rmtree(os.path.join(work, "devices"), ignore_errors=True)

    def read_ptys(self):
        """QEMU names each pty on its standard output before the guest starts."""
        pattern = re.compile(rb"char device redirected to (\S+) \(label (\w+)\)")
        fd = self.proc.stdout.fileno()
        while len(self.ptys) < 2:
            ready, _, _ = select.select([fd], [], [], BOOT_LIMIT_S)
            data = os.read(fd, 65536) if ready else b""
            if not data:
                return False
            self.pending += data
            for match in pattern.finditer(self.pending):
                self.ptys[match.group(2).decode()] = match.group(1).decode()
        threading.Thread(target=self._drain_stderr, daemon=True).start()
        # QEMU plugs the USB adapter in only while its pty is open at the host end, and
        # drops what the guest sends while nobody has it open: hold both, never reading,
        # so whatever is attached gets every byte.
        for port, path in self.ptys.items():
            fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
            raw_mode(fd)
            self.held[port] = fd
        return True

    def _drain_stderr(self):
        for line in self.proc.stderr:
            self.stderr_lines.append(line)

    def answer(self, ident, ok, text=""):
        line = "@@%s %s %s\n" % ("ok" if ok else "fail", ident, text.replace("\n", " | "))
        self.proc.stdin.write(line.encode())
        self.proc.stdin.flush()

    def program(self, name):
        return os.path.join(self.build, "devices", name, name)

    def handle(self, ident, words):
        command = words[0] if words else ""
        if command == "attach":
            port, device, args = words[1], words[2], words[3:]
            self.detach(port)
            self.attached_count += 1
            folder = os.path.join(self.work, "devices", "%02d-%s-%s" % (self.attached_count, port,
                                                                          device))
            attached = AttachedDevice(self.program(device), args, self.ptys[port], folder)
            self.devices[port] = attached
            if not attached.wait_ready():
                return False, "%s did not start: %s" % (device, attached.text())
            return True, attached.text().splitlines()[0]
        if command == "detach":
            self.detach(words[1])
            return True, ""
        if command == "log":
            device = self.devices.get(words[1])
            return True, device.text() if device else ""
        if command == "cable":
            self.detach("s1")
            self.detach("u1")
            self.cable = Cable(self.ptys["s1"], self.ptys["u1"])
            return True, ""
        if command == "unplug":
            delay = int(words[1]) / 1000.0 if len(words) > 1 else 0
            if delay > 0:
                timer = threading.Timer(delay, self.unplug)
                timer.start()
                self.timers.append(timer)
                return True, "in %d ms" % (delay * 1000)
            return self.unplug()
        if command == "plug":
            self.qmp.command("device_add", **device_arguments(USB_DEVICE))
            return True, ""
        return False, "unknown command " + command

    def unplug(self):
        self.qmp.command("device_del", id="usb1")
        if self.qmp.wait_event("DEVICE_DELETED", 10) is None:
            return False, "no DEVICE_DELETED within 10 s"
        return True, ""

    def detach(self, port):
        if port in self.devices:
            self.devices.pop(port).stop()
        if self.cable is not None and port in ("s1", "u1"):
            self.cable.stop()
            self.cable = None
        # What a device left unread (a printer that was off) goes with it, so the guest's
        # port drains again, as after a cable is pulled.
        if port in self.held:
            termios.tcflush(self.held[port], termios.TCIOFLUSH)

    def run(self):
        if not self.read_ptys():
            if self.proc.poll() is not None:
                # QEMU could not start here (no memory, no accelerator, a broken install).
                self.proc.wait()
                last = (self.proc.stderr.read() or b"").decode(errors="replace").strip()
                skip("QEMU did not start: " + (last.splitlines() or ["no message"])[-1])
            return None
        self.qmp = Qmp(self.qmp_path)
        request = re.compile(rb"@@posbench (\S+) ?(.*)")
        pending, self.pending = self.pending, b""
        self.console_log.write(pending)
        fd = self.proc.stdout.fileno()
        while True:
            left = self.deadline - time.monotonic()
            if left <= 0:
                print("driver tier: the guest did not finish within %.0f s" % TIME_LIMIT_S,
                      file=sys.stderr)
                return None
            ready, _, _ = select.select([fd], [], [], min(left, 1.0))
            if not ready:
                continue
            data = os.read(fd, 65536)
            if not data:
                break
            self.console_log.write(data)
            self.console_log.flush()
            sys.stdout.buffer.write(data.replace(b"\r\n", b"\n"))
            sys.stdout.flush()
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                match = request.search(line)
                if not match:
                    continue
                ident = match.group(1).decode()
                words = match.group(2).decode().split()
                try:
                    ok, text = self.handle(ident, words)
                except Exception as error:  # the guest hears of it and fails its check
                    ok, text = False, repr(error)
                self.answer(ident, ok, text)
        self.proc.wait()
        code_file = os.path.join(self.out, "exit-code")
        if not os.path.exists(code_file):
            print("driver tier: the guest ended without an exit code", file=sys.stderr)
            return None
        with open(code_file) as f:
            return int(f.read().strip() or "1")

    def close(self):
        for timer in self.timers:
            timer.cancel()
        for port in list(self.devices):
            self.detach(port)
        if self.cable is not None:
            self.cable.stop()
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        for fd in self.held.values():
            os.close(fd)
        self.held_line.close()


def device_arguments(spec):
    driver, _, rest = spec.partition(",")
    arguments = {"driver": driver}
    for item in rest.split(","):
        key, _, value = item.partition("=")
        arguments[key] = value
    return arguments


def prepare(work):
    result = subprocess.run(["bash", os.path.join(HERE, "prepare-guest.sh"), work],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode == 77:
        skip(result.stdout.strip().splitlines()[-1])
    if result.returncode != 0:
        print(result.stdout, file=sys.stderr)
        sys.exit(1)
    kernel, initramfs = result.stdout.split()[-2:]
    return kernel, initramfs


def choose_accel(work):
    """TCG, unless a KVM boot has worked here within the probe's limit (kept on file)."""
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return "tcg"
    verdict_file = os.path.join(work, "kvm-probe")
    if not os.path.exists(verdict_file):
        kernel, initramfs = prepare(work)
        out = os.path.join(work, "probe-out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        write_run_script(out, "/bin/true")
        held_line = HeldLine()
        command = qemu_command(kernel, initramfs, out, os.path.join(work, "probe.sock"), "kvm",
                               held_line.path)
        proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        try:
            proc.wait(KVM_PROBE_LIMIT_S)
            works = os.path.exists(os.path.join(out, "exit-code"))
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            works = False
        held_line.close()
        with open(verdict_file, "w") as f:
            f.write("kvm\n" if works else "tcg\n")
    with open(verdict_file) as f:
        return f.read().strip()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    # The guest sees the host's tree at /, but starts in its own /tmp.
    program = [os.path.abspath(sys.argv[2]) if os.path.exists(sys.argv[2]) else sys.argv[2]]
    run = " ".join(shlex.quote(word) for word in program + sys.argv[3:])
    if shutil.which("qemu-system-x86_64") is None:
        skip("qemu-system-x86_64 is not installed (package qemu-system-x86)")
    work = os.path.join(build, "kernel-vm")
    os.makedirs(work, exist_ok=True)
    accel = choose_accel(work)
    started = time.monotonic()
    # The build, the program's folder and the source tree (the guest runs its scripts):
    # any of them may lie under the host's /tmp.
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    host_paths = [build, source,
                  os.path.dirname(program[0]) if os.path.isabs(program[0]) else build]
    guest = Guest(build, work, accel, run, TIME_LIMIT_S, host_paths)
    try:
        code = guest.run()
    finally:
        guest.close()
    print("driver tier: %s guest, %.1f s" % (accel, time.monotonic() - started))
    if code is None:
        sys.stderr.write(b"".join(guest.stderr_lines[-20:]).decode(errors="replace"))
        return 1
    return code


if __name__ == "__main__":
    sys.exit(main())
