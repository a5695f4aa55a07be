#!/usr/bin/python3
"""Test peer: pyserial's RFC 2217 server side (serial.rfc2217.PortManager) serving one
side of a pseudo-terminal pair, on 127.0.0.1 and a free port.

    rfc2217_pyserial_server.py PTY_PATH

Prints "PORT <n>" once it listens. Then reads commands on standard input, one a line:
    cts 0|1, dsr 0|1   set the modeled modem line (a pseudo-terminal has none)
    drop               close the client's connection (as a server that goes away)
Ends at the end of standard input, so it never outlives the test that started it.
It serves one client at a time and prints each line setting and modem-line change
that pyserial logs, so a test can see what arrived.
"""
import logging
import os
import select
import socket
import sys
import termios

import serial
import serial.rfc2217


class ModeledLines(serial.Serial):
    """A serial port whose modem lines are variables: a pseudo-terminal has none. It
    carries no framing either (the kernel refuses 7 data bits and parity on it), so the
    line settings are kept as asked, as a UART would hold them."""

    modeled = {"cts": True, "dsr": True, "ri": False, "cd": False}

    def _reconfigure_port(self, force_update=False):
        try:
            super()._reconfigure_port(force_update)
        except termios.error:
            pass

    def _update_dtr_state(self):
        pass

    def _update_rts_state(self):
        pass

    @property
    def cts(self):
        return self.modeled["cts"]

    @property
    def dsr(self):
        return self.modeled["dsr"]

    @property
    def ri(self):
        return self.modeled["ri"]

    @property
    def cd(self):
        return self.modeled["cd"]


class Connection:
    def __init__(self, sock):
        self.sock = sock

    def write(self, data):
        self.sock.sendall(data)


def main():
    port = ModeledLines(sys.argv[1], 9600, timeout=0)
    logging.basicConfig(stream=sys.stdout, level=logging.INFO, format="%(message)s")
    logger = logging.getLogger("pyserial")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("PORT", listener.getsockname()[1], flush=True)

    client = None
    manager = None
    while True:
        watched = [sys.stdin, listener, port.fileno()]
        if client:
            watched.append(client)
        ready, _, _ = select.select(watched, [], [], 0.05)
        if sys.stdin in ready:
            line = sys.stdin.readline()
            if not line:
                return
            words = line.split()
            if len(words) == 2 and words[0] in ModeledLines.modeled:
                ModeledLines.modeled[words[0]] = words[1] == "1"
            elif words == ["drop"] and client:
                client.close()
                client = None
        if listener in ready:
            if client:
                client.close()
            client, _ = listener.accept()
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            manager = serial.rfc2217.PortManager(port, Connection(client), logger=logger)
        if port.fileno() in ready:
            data = os.read(port.fileno(), 4096)
            if client and data:
                client.sendall(b"".join(manager.escape(data)))
        if client and client in ready:
            data = client.recv(4096)
            if not data:
                client.close()
                client = None
                continue
            port.write(b"".join(manager.filter(data)))
        if client:
            manager.check_modem_lines()
        sys.stdout.flush()


if __name__ == "__main__":
    main()
