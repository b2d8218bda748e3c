#!/usr/bin/env bash
# Seed blobs for the vector blob reader: the scenes of the vector sprite
# tests' writer (clips, nested clips, frames, versions 4 and 8, a gradient,
# JPEG bitmaps with shared tables and with an alpha plane).
set -euo pipefail
out=$1
writer="$(dirname "$0")/../graphics/sprites/zqs_writer.py"
for scene in clip nested frames v4 v8 gradient jpeg_tables jpeg_alpha_columns; do
  python3 "$writer" "$scene" "$out/$scene"
done
