#!/usr/bin/env bash
# Seed texts for the CSV reader: plain rows, blank lines, quoted fields with
# commas and doubled quotes, and an unclosed quote.
set -euo pipefail
out=$1
printf 'a,b\r\n\r\n"x,y","say ""hi"""\r\n' > "$out/quoted"
printf 'name,score,level\nann,10,1\nbob,7\n,,,,\n' > "$out/ragged"
printf '"open,field\nnext,"line"' > "$out/unclosed"
