#!/usr/bin/env bash
# The loader's seeds serve: the writer-made graphics file carries a sprite
# chunk with plain, extended, nine-slice and skeleton records.
set -euo pipefail
exec "$(dirname "$0")/gamedata_loader.seeds.sh" "$@"
