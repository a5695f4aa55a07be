#!/usr/bin/python3
"""wine-pty-relay.py DEVICE: serves a new pseudo-terminal for a Windows program under
Wine and relays every byte between it and DEVICE (the terminal a virtual device
serves). Wine delivers what a program writes only when the process serving the
pseudo-terminal holds it as its controlling terminal, which the virtual devices do not
do; this process does (a session of its own, TIOCSCTTY). Prints the new terminal's path,
then relays until DEVICE hangs up or the process is ended."""
import fcntl
import os
import select
import sys
import termios
import tty


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: wine-pty-relay.py DEVICE")
    device = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
    tty.setraw(device)
    os.setsid()
    master, slave = os.openpty()
    tty.setraw(slave)
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    print(os.ttyname(slave), flush=True)
    # The slave stays open here, so Wine closing its end is no hang-up for the relay.
    peer = {master: device, device: master}
    while True:
        ready, _, _ = select.select(list(peer), [], [])
        for fd in ready:
            try:
                data = os.read(fd, 4096)
            except OSError:
                data = b""
            if not data:
                return
            os.write(peer[fd], data)


if __name__ == "__main__":
    main()
