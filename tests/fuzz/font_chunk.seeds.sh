#!/usr/bin/env bash
# The loader's seeds serve: the writer-made graphics file carries a font
# chunk with records, glyphs and kerning pairs.
set -euo pipefail
exec "$(dirname "$0")/gamedata_loader.seeds.sh" "$@"
