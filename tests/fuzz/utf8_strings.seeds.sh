#!/usr/bin/env bash
# Writes a few seeds into DIR: plain and mixed UTF-8 texts with a substring,
# a text cut inside a code point, placeholders and whitespace.
set -euo pipefail
dir=${1:?usage: utf8_strings.seeds.sh DIR}
mkdir -p "$dir"
printf 'hello world\0o\003' >"$dir/ascii"
printf 'h\xc3\xa9llo \xe2\x82\xac\xf0\x9f\x98\x80\0\xc3\xa9\002' >"$dir/mixed"
printf 'cut\xe2\x82\0\xe2\377' >"$dir/cut"
printf '{0}-{1}#x\\#y\0,\001' >"$dir/format"
printf '\xe3\x80\x80 a,,b \xc2\xa0\0,\375' >"$dir/spaces"
