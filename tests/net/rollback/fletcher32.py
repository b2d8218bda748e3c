#!/usr/bin/env python3
"""Fletcher-32 of the saved-state checksum, written apart from the runner.

Words are little-endian 16-bit values read as signed; the sums are signed
32-bit with wrap-around and are folded every 360 words; an odd last byte is
added unsigned. Prints the checksum of the hex bytes given on the command
line as 8 hex digits.
"""
import sys


def wrap32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x & 0x80000000 else x


def fletcher32(data):
    s1 = s2 = 0xFFFF
    words = len(data) // 2
    at = 0
    while words > 0:
        run = min(words, 360)
        for _ in range(run):
            word = int.from_bytes(data[at:at + 2], "little", signed=True)
            at += 2
            s1 = wrap32(s1 + word)
            s2 = wrap32(s2 + s1)
        s1 = (s1 & 0xFFFF) + (s1 >> 16)
        s2 = (s2 & 0xFFFF) + (s2 >> 16)
        words -= run
    if len(data) % 2:
        s1 = wrap32(s1 + data[-1])
        s2 = wrap32(s2 + s1)
    high = ((s2 & 0xFFFF0000) + (s2 << 16)) & 0xFFFFFFFF
    low = ((s1 >> 16) + (s1 & 0xFFFF)) & 0xFFFFFFFF
    return high | low


if __name__ == "__main__":
    print("%08x" % fletcher32(bytes.fromhex(sys.argv[1] if len(sys.argv) > 1 else "")))
