#!/usr/bin/env bash
# Writes small Ogg Vorbis seeds into DIR, encoded by oggenc from short tones:
# mono and stereo, at two rates.
set -euo pipefail
dir=${1:?usage: ogg_reader.seeds.sh DIR}
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import math, struct, sys, wave
for name, channels, rate, seconds in (("mono", 1, 22050, 0.2), ("stereo", 2, 44100, 0.15)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(rate * seconds)):
            for c in range(channels):
                frames += struct.pack("<h", int(12000 * math.sin(2 * math.pi * (440 + 220 * c) * i / rate)))
        w.writeframes(bytes(frames))
PY
for name in mono stereo; do
  oggenc -Q -q 0 -o "$dir/$name.ogg" "$work/$name.wav"
done
