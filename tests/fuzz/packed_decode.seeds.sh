#!/usr/bin/env bash
# Writes a few small packed page seeds into DIR: "fioq" streams using every
# operation, and the same image packed with bzip2 as "2zoq".
set -euo pipefail
dir=${1:?usage: packed_decode.seeds.sh DIR}
mkdir -p "$dir"
# 4 x 2: literal, run, one-byte difference, literal alpha, index, two- and
# three-byte differences, long run.
printf 'fioq\x04\x00\x02\x00\x1c\x00\x00\x00\xfe\x0a\x14\x1e\x41\x9b\xf1\x40\x00\xc5\x87\xef\x8a\x01\x60\x00' \
  > "$dir/ops.fioq"
printf 'fioq\x21\x00\x01\x00\x0e\x00\x00\x00\x60\x00' > "$dir/run.fioq"
packed=$(mktemp)
trap 'rm -f "$packed"' EXIT
bzip2 -c "$dir/ops.fioq" > "$packed"
{ printf '2zoq\x04\x00\x02\x00\x1c\x00\x00\x00'; cat "$packed"; } > "$dir/ops.2zoq"
