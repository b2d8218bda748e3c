#!/usr/bin/env bash
# Writes a saved game of the fuzz target's game into DIR: the reference
# save of the game-save test (its rooms, objects and global match), with a
# camera table of one slot.
set -euo pipefail
dir=${1:?usage: game_load_buffer.seeds.sh DIR}
mkdir -p "$dir"
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/world/save_reference.py" "$dir/reference.sav" 1
