#!/usr/bin/env bash
# The loader's seeds serve: the writer-made files carry texture pages,
# entries, groups, embedded images and shaders.
set -euo pipefail
exec "$(dirname "$0")/gamedata_loader.seeds.sh" "$@"
