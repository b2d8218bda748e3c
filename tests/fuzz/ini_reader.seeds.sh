#!/usr/bin/env bash
# Seed texts for the ini reader: plain, quoted, commented, byte-order mark,
# repeated names, keys without values and an unclosed header.
set -euo pipefail
out=$1
printf '[KEYS]\r\npunch="65.000000"\r\nkick=66\r\n[PADS]\r\n0=1\r\n' > "$out/plain"
printf '; top\n[DEFAULT]\nspeed = 3 ; note\nname = "a;b#c" tail\nq='"'"'x"y'"'"'\nempty =\n# c = 2\n' > "$out/comments"
printf '\xEF\xBB\xBF[a]\nk=1\n[a]\nk=2\nk=3\n[b]\n' > "$out/repeats"
printf 'junk\n[s]\nlone line\nk="open\n[t' > "$out/broken"
