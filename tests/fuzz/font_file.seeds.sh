#!/usr/bin/env bash
# A small TrueType font from the system's DejaVu fonts as the seed.
set -euo pipefail
dir=${1:?usage: font_file.seeds.sh DIR}
mkdir -p "$dir"
cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf "$dir/mono-bold.ttf"
