#!/usr/bin/env bash
# Writes the game data seeds made by the writer into DIR, and an options file.
set -euo pipefail
dir=${1:?usage: gamedata_loader.seeds.sh DIR}
mkdir -p "$dir"
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=
for build in build-fuzz build; do
  if [ -x "$root/$build/tools/make_gamedata_seeds" ]; then tool=$root/$build/tools/make_gamedata_seeds; break; fi
done
if [ -z "$tool" ]; then
  echo "make_gamedata_seeds not built" >&2
  exit 1
fi
"$tool" "$dir"
printf '[DEFAULT]\nOrientLandscape=True\nDebug=0\n[Windows]\nSleepMargin = "2" ; c\n' >"$dir/options.ini"
