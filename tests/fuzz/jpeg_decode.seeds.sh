#!/usr/bin/env bash
# Writes a few small JPEG seeds into DIR with cjpeg: colour, grey,
# progressive, with restart markers.
set -euo pipefail
dir=${1:?usage: jpeg_decode.seeds.sh DIR}
mkdir -p "$dir"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
source=$(mktemp --suffix=.ppm)
trap 'rm -f "$source"' EXIT
"$convert" -size 16x12 gradient:orange-teal "ppm:$source"
cjpeg -quality 80 "$source" > "$dir/colour.jpg"
cjpeg -grayscale "$source" > "$dir/grey.jpg"
cjpeg -progressive "$source" > "$dir/progressive.jpg"
cjpeg -restart 1 -sample 1x1 "$source" > "$dir/restart.jpg"
