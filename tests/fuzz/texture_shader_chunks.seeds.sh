#!/usr/bin/env bash
# Writes the writer-made seeds (texture pages, entries, groups, embedded
# images and shaders among them) into DIR.
set -euo pipefail
dir=${1:?usage: texture_shader_chunks.seeds.sh DIR}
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
