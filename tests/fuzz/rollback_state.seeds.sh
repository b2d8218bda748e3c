#!/usr/bin/env bash
# Writes saved rollback states of the fuzz target's game into DIR: its two
# managed instances with numbers, a text, an array, and a struct that both
# share (written once, then by its reference id) and that refers back to
# the instance holding it.
set -euo pipefail
dir=${1:?usage: rollback_state.seeds.sh DIR}
mkdir -p "$dir"
python3 - "$dir" <<'PY'
import struct, sys

def text(s):
    return s.encode() + b"\0"

def number(x):
    return struct.pack("<Id", 0, x)

def header(x, y):
    words = [struct.pack("<I", 0x10), struct.pack("<ii", 0, -1)]
    words += [struct.pack("<f", v) for v in (0, 0, 1, 0, 1, 1, 1, 0, 1)]
    words += [struct.pack("<Iif", 0xFFFFFF, -1, 0)]
    words += [struct.pack("<ff", x, y), struct.pack("<4f", x, y, x, y)]
    words += [struct.pack("<7f", 0, 0, 0, 270, 0, 0, 0), struct.pack("<4f", x, x + 8, y, y + 8)]
    words += [struct.pack("<i", 0), struct.pack("<12i", *([-1] * 12))]
    return b"".join(words)

def record(x, y, variables):
    out = header(x, y) + struct.pack("<i", 0) + struct.pack("<hf", 2, -1)
    out += struct.pack("<i", len(variables))
    for name, value in variables:
        out += text(name) + value
    return out

shared_first = (struct.pack("<Iii", 6, 0, 0) + b"\0" + struct.pack("<i", 0)
                + struct.pack("<i", 2) + text("hp") + number(10)
                + text("owner") + struct.pack("<Iiiii", 6, 0, 1, -1, 0))
shared_again = struct.pack("<Iii", 6, 0, 0) + b"\1" + struct.pack("<i", 0)
array = struct.pack("<I", 2) + b"\0" + struct.pack("<ii", 1, 2) + number(1) + struct.pack("<Ii", 7, 5)
state = struct.pack("<Qi", 3, 0) + struct.pack("<i", 2)
state += record(5, 5, [("a", number(1.5)), ("name", struct.pack("<I", 1) + text("hero")),
                       ("list", array), ("stats", shared_first)])
state += record(9, 9, [("stats", shared_again), ("gone", struct.pack("<I", 5))])
state += bytes(4) + struct.pack("<16I", *range(16)) + struct.pack("<II", 3, 77)
open(sys.argv[1] + "/two_instances.state", "wb").write(state)
PY
