#!/usr/bin/env python3
"""The virtual scale and printer serving RFC 2217, driven by pyserial's rfc2217:// client:
line settings as a UART sees them, DTR, CTS, bytes 0xFF, one tool at a time, reconnects.

usage: rfc2217_devices_test.py --scale PROGRAM --printer PROGRAM [unittest options]
Runs with Debian's /usr/bin/python3 and python3-serial; exits 77 (skipped) without them.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

try:
    import serial
except ImportError:
    print("python3-serial is not installed: skipped")
    sys.exit(77)

PROGRAMS = {}
REPLY = b"\n01.23LB\r\n00\r\x03"


def wait_for(predicate, seconds=10.0):
    """Polls predicate until it holds or the (generous) time is up."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.02)
    return predicate()


class Device:
    """A virtual device program in a private namespace, serving RFC 2217."""

    def __init__(self, kind, name, *options):
        self.root = tempfile.mkdtemp(prefix="posbench-rfc2217-")
        self.namespace = os.path.join(self.root, "devices")
        self.log_path = os.path.join(self.root, "log")
        env = dict(os.environ, POSBENCH_DEVICES=self.namespace)
        args = [PROGRAMS[kind], name, "--rfc2217"] + list(options)
        if kind == "printer":
            args += ["--out", os.path.join(self.root, "out")]
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT, env=env)
        link = os.path.join(self.namespace, name)
        if not wait_for(lambda: os.path.islink(link) and "rfc2217://" in self.log()):
            self.stop()
            raise AssertionError("the device did not start: " + self.log())
        self.url = os.readlink(link)

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode("latin-1")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def open_port(url, **settings):
    """pyserial's client, opened with the given settings (DTR, RTS and timeout too)."""
    port = serial.serial_for_url(url, do_not_open=True)
    port.timeout = settings.pop("timeout", 2.0)
    for key, value in settings.items():
        setattr(port, key, value)
    port.open()
    return port


class DeviceTest(unittest.TestCase):
    def start(self, kind, name, *options):
        device = Device(kind, name, *options)
        self.addCleanup(device.stop)
        return device

    def port(self, url, **settings):
        port = open_port(url, **settings)
        self.addCleanup(port.close)
        return port


class ScaleLine(DeviceTest):
    def test_answers_only_at_its_own_line(self):
        scale = self.start("scale", "COM7")
        self.assertRegex(scale.log(), r"COM7 -> rfc2217://127\.0\.0\.1:[1-9][0-9]*")
        # (data bits, parity, answers): only 9600 7E1 is the scale's own line.
        cases = [(7, "E", True), (8, "N", False), (7, "O", False), (8, "E", False)]
        for bits, parity, answers in cases:
            with self.subTest(bits=bits, parity=parity):
                port = open_port(scale.url, baudrate=9600, bytesize=bits, parity=parity,
                                 timeout=1.0 if answers else 0.6)
                try:
                    start = time.monotonic()
                    port.write(b"W\r")
                    reply = port.read(len(REPLY))
                    elapsed = time.monotonic() - start
                finally:
                    port.close()
                if answers:
                    self.assertEqual(reply, REPLY)
                    # 2 bytes out and 14 back at 10 bits a byte cannot take less than 16.7 ms.
                    self.assertGreaterEqual(elapsed, 0.016)
                else:
                    self.assertEqual(reply, b"")
                    described = "%d%s1" % (bits, parity)
                    self.assertIn("tool sends 9600 %s, scale expects 9600 7E1" % described,
                                  scale.log())
        self.assertIn("tool sends 9600 7E1, as the scale expects", scale.log())

    def test_status_zero_and_high_resolution_replies(self):
        scale = self.start("scale", "COM7", "--status", "2001")
        port = self.port(scale.url, baudrate=9600, bytesize=7, parity="E")
        for request, reply in [(b"S\r", b"\n2001\r\x03"), (b"H\r", b"\n01.230LB\r\n2001\r\x03"),
                               (b"Z\r", b"\n2001\r\x03"), (b"W\r", b"\n00.00LB\r\n2001\r\x03")]:
            port.write(request)
            self.assertEqual(port.read(len(reply)), reply, request)

    def test_need_dtr_ignores_requests_while_dtr_is_low(self):
        scale = self.start("scale", "COM7", "--need-dtr")
        port = self.port(scale.url, baudrate=9600, bytesize=7, parity="E", dtr=False, timeout=0.6)
        port.write(b"W\r")
        self.assertEqual(port.read(len(REPLY)), b"")
        self.assertIn("ignoring what the tool sends: DTR is low", scale.log())
        port.dtr = True
        port.timeout = 2.0
        port.write(b"W\r")
        self.assertEqual(port.read(len(REPLY)), REPLY)
        self.assertIn("DTR on", scale.log())

    def test_bytes_0xff_cross_both_ways(self):
        # An 8N1 line carries every byte value; Telnet doubles 0xFF on the way.
        scale = self.start("scale", "COM7", "--line", "9600,8,N,1", "--unit", b"\xffLB\xff")
        port = self.port(scale.url, baudrate=9600, bytesize=8, parity="N")
        port.write(b"\xff\xff\r")
        self.assertEqual(port.read(4), b"\n?\r\x03")
        self.assertTrue(wait_for(lambda: 'request "\\xFF\\xFF\\r"' in scale.log()), scale.log())
        port.write(b"W\r")
        expected = b"\n01.23\xffLB\xff\r\n00\r\x03"
        self.assertEqual(port.read(len(expected)), expected)

    def test_one_tool_at_a_time_and_reconnects(self):
        scale = self.start("scale", "COM7")
        settings = dict(baudrate=9600, bytesize=7, parity="E")
        first = open_port(scale.url, **settings)
        try:
            # A second tool is turned away while the first holds the line (the connection
            # closes under pyserial, which reports it either way).
            with self.assertRaises((serial.SerialException, OSError)):
                open_port(scale.url, **settings).close()
            self.assertIn("the line is in use", scale.log())
            first.write(b"W\r")
            self.assertEqual(first.read(len(REPLY)), REPLY)
        finally:
            first.close()
        for _ in range(2):
            again = open_port(scale.url, **settings)
            try:
                again.write(b"W\r")
                self.assertEqual(again.read(len(REPLY)), REPLY)
            finally:
                again.close()
        self.assertEqual(scale.log().count("tool connected"), 3)


class PrinterLine(DeviceTest):
    def test_busy_after_drops_cts_holds_what_comes_then_raises_it(self):
        printer = self.start("printer", "COM3", "--busy-after", "64", "--busy-ms", "3000")
        receipt = os.path.join(printer.root, "out", "receipt-1.txt")
        port = self.port(printer.url, baudrate=115200, rtscts=True)
        self.assertTrue(port.cts)
        port.write(b"\x1b@" + b"A" * 100 + b"\n")
        self.assertTrue(wait_for(lambda: not port.cts, 5), "CTS never dropped")
        self.assertIn("busy for 3000 ms: CTS off", printer.log())
        # Sent while CTS is low: held on the line, not printed, until CTS is back.
        port.write(b"ZZZZ\n\x1dV\x00")
        time.sleep(0.5)
        self.assertFalse(os.path.exists(receipt))
        self.assertNotIn("ZZZZ", printer.log())
        self.assertTrue(wait_for(lambda: port.cts, 10), "CTS never came back")
        self.assertTrue(wait_for(lambda: "ready: CTS on" in printer.log(), 5))
        self.assertTrue(wait_for(lambda: os.path.exists(receipt), 5), printer.log())
        with open(receipt, "rb") as text:
            self.assertIn(b"ZZZZ", text.read())

    def test_offline_keeps_cts_low(self):
        printer = self.start("printer", "COM3", "--offline")
        port = self.port(printer.url, baudrate=115200, rtscts=True)
        self.assertFalse(port.cts)
        self.assertTrue(port.dsr)

    def test_a_wrong_rate_gives_junk(self):
        printer = self.start("printer", "COM3")
        port = self.port(printer.url, baudrate=9600)
        port.write(b"Hello receipt line\n" * 4)
        port.flush()
        self.assertTrue(wait_for(lambda: "printer expects 115200 8N1 RTS/CTS" in printer.log()))
        time.sleep(0.5)  # the bytes take their wire time at 9600
        self.assertIn("tool sends 9600 8N1, printer expects 115200 8N1 RTS/CTS", printer.log())
        self.assertNotIn("Hello", printer.log())


def main():
    # pyserial's own deprecation and socket warnings are not ours.
    warnings.simplefilter("ignore", DeprecationWarning)
    warnings.simplefilter("ignore", ResourceWarning)
    parser = argparse.ArgumentParser()
    parser.add_argument("--scale", required=True)
    parser.add_argument("--printer", required=True)
    args, rest = parser.parse_known_args()
    PROGRAMS["scale"] = args.scale
    PROGRAMS["printer"] = args.printer
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
