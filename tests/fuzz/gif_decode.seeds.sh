#!/usr/bin/env bash
# Writes a few small GIF seeds into DIR: a transparent frame smaller than its
# screen (gifbuild), a repaged frame and an interlaced one (ImageMagick).
set -euo pipefail
dir=${1:?usage: gif_decode.seeds.sh DIR}
mkdir -p "$dir"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
printf 'screen width 10\nscreen height 8\nscreen map\n\trgb 255 0 0 is r\n\trgb 0 0 255 is b\n\trgb 0 255 0 is g\n\trgb 9 9 9 is x\nend\ngraphics control\n\tdisposal mode 0\n\ttransparent index 3\nend\nimage\nimage left 3\nimage top 2\nimage bits 4 by 3\n\trrbx\n\tgxxb\n\trbgr\n' \
  | gifbuild > "$dir/frame.gif"
"$convert" -size 4x3 xc:red -fill blue -draw 'point 1,1' -transparent blue -repage 12x9+5+4 "$dir/repaged.gif"
"$convert" -size 6x11 gradient:red-blue -colors 16 -interlace GIF "$dir/interlaced.gif"
