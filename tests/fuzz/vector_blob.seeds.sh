#!/usr/bin/env bash
# Seed blobs for the vector blob reader: the scenes of the vector sprite
# tests' writer (clips, nested clips, frames, versions 4 and 8, a gradient).
set -euo pipefail
out=$1
writer="$(dirname "$0")/../graphics/sprites/zqs_writer.py"
for scene in clip nested frames v4 v8 gradient; do
  python3 "$writer" "$scene" "$out/$scene"
done
