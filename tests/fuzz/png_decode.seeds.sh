#!/usr/bin/env bash
# Writes a few small PNG seeds into DIR: palette with transparency, grey,
# 16-bit with alpha, interlaced.
set -euo pipefail
dir=${1:?usage: png_decode.seeds.sh DIR}
mkdir -p "$dir"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
"$convert" -define png:exclude-chunk=date,time -size 9x6 xc:red -fill blue -draw 'rectangle 2,1 5,4' -transparent red "PNG8:$dir/palette.png"
"$convert" -define png:exclude-chunk=date,time -size 7x5 gradient:black-white -define png:color-type=0 -depth 8 "PNG:$dir/grey.png"
"$convert" -define png:exclude-chunk=date,time -size 6x4 gradient:'#102030'-'#f0e0d0' -alpha set -depth 16 "PNG64:$dir/deep.png"
"$convert" -define png:exclude-chunk=date,time -size 13x11 gradient:yellow-navy -interlace PNG "PNG24:$dir/interlaced.png"
