#!/usr/bin/env bash
# Seed replay streams (first byte 1: stored uncompressed, the target
# compresses them): a keyboard replay of two frames, a mouse replay of ten
# devices and a header cut short.
set -euo pipefail
out=${1:?usage: input_replay.seeds.sh DIR}
mkdir -p "$out"
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def header(frames, flags):
    return struct.pack('<iII16Iiii', 20817, 7, 3, *range(16), 0, frames, flags) + b'\x04\x00'
def frame(values):
    return struct.pack('<%di' % len(values), *values)
keyboard = header(2, 4) + frame([65, 65] + [1, 0, 1] * 256 + [1, 1, 0]) + frame([0, 0] + [0, 1, 0] * 256 + [0, 0, 1])
devices = header(1, 3) + frame(list(range(21 * 10)))
open(out + '/keyboard', 'wb').write(b'\x01' + keyboard)
open(out + '/devices', 'wb').write(b'\x01' + devices)
open(out + '/short', 'wb').write(b'\x01' + header(5, 7)[:40])
PY
