#!/usr/bin/env python3
"""Writes the reviewed print-job files of this folder from hand-transcribed bytes.

Run it only to regenerate after a deliberate change, then review the .hex dumps.
The bytes here are written out by hand; nothing is taken from the code under test.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

CUT = bytes([0x1D, 0x56, 0x01])


def barber_pole(columns):
    out = bytearray()
    for k in range(16):
        out += bytes(0x20 + (k + i) % 16 for i in range(columns))
        out += b"\n\r"
    return bytes(out + CUT)


BANNER = (b"*********************\n"
          b"** Harbor Lane BBQ **\n"
          b"*********************\n")

# The clock the receipt test fixes: 09:05 on Monday, 7 March 2011.
TIME_LINE = b"09:05 Mon, March 07, 2011 Order 1234\n"

HYPHENS = b"-" * 41
ITEMS = (HYPHENS + b"\n"
         b"Pork Rib Plate               5.95\n"
         b"Side 1 Beans\n"
         b"Side 2 Frys\n"
         b"Iced Tea                     1.00\n"
         + HYPHENS + b"\n"
         b"Hot Link Sandwich Plate      5.95\n"
         b"Side 1 Slaw\n"
         b"Side 2 Mac\n"
         b"Root Beer large              1.50\n"
         + HYPHENS + b"\n"
         b"                    SUB     14.40\n"
         b"                    TAX      1.08\n"
         b"                  TOTAL****$15.48\n"
         b"\n")

FOOTER = (HYPHENS + b"\n"
          b"      Thanks for Dinning with us\n"
          b"Please note our BBQ sauce is available \n"
          b"at the register for sale. \n"
          b"So Take some home.\n")

TEST_BARCODE = bytes([0x1D, 0x48, 0x03,
                      0x12, 0x3A, 0x01,
                      0x1D, 0x6B, 0x02]) + b"1234567890123" + b"\x00"


def esc_mode(n):
    return bytes([0x1B, 0x21, n])


SAMPLE = (esc_mode(0x10) + esc_mode(0x30) + esc_mode(0x31) + BANNER
          + esc_mode(0x21) + esc_mode(0x01) + TIME_LINE + ITEMS
          + esc_mode(0x09) + FOOTER + TEST_BARCODE
          + b"\n\n\n\n" + esc_mode(0x01) + CUT)

assert len(BANNER) == 66
assert len(ITEMS) == 413
assert len(FOOTER) == 161
assert len(TEST_BARCODE) == 23
assert all(len(line) == 33 for line in ITEMS.split(b"\n") if b"." in line)

FILES = {
    "barber_pole_32.bin": barber_pole(32),
    "barber_pole_35.bin": barber_pole(35),
    "sample_receipt.bin": SAMPLE,
    "test_barcode.bin": TEST_BARCODE,
}


def hex_dump(data):
    lines = []
    for offset in range(0, len(data), 16):
        chunk = data[offset:offset + 16]
        text = "".join(chr(b) if 0x20 <= b < 0x7F else "." for b in chunk)
        lines.append(f"{offset:06x}  {chunk.hex(' '):<47}  {text}")
    return "\n".join(lines) + f"\n# {len(data)} bytes\n"


for name, data in FILES.items():
    (HERE / name).write_bytes(data)
    (HERE / (name[:-4] + ".hex")).write_text(hex_dump(data))
    print(f"{name}: {len(data)} bytes")
