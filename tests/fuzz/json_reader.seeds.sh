#!/usr/bin/env bash
# Seed texts for the JSON reader: nested objects and arrays, the special
# number strings, wide integers, escapes and a nearly too deep nesting.
set -euo pipefail
out=$1
printf '{"a":1,"b":[true,false,null,{"c":"x\\/y"}],"d":{"e":0.1}}' > "$out/nested"
printf '["@@nan$$","@@infinity$$","@@-infinity$$","@i64@4000000000000001$i64$",3000000000,-2147483648]' > "$out/special"
printf '{"\\u00e9\\ud83d\\ude00":"\\n\\t\\"","":[[],{}]}' > "$out/escapes"
printf '%0.s[' $(seq 127) > "$out/deep"
printf '%0.s]' $(seq 127) >> "$out/deep"
