#!/usr/bin/env bash
# The loader's seeds serve: the writer-made animation file carries curve,
# sequence and timeline chunks with tracks of every kind.
set -euo pipefail
exec "$(dirname "$0")/gamedata_loader.seeds.sh" "$@"
