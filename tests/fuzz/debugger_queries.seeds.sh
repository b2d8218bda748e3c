#!/usr/bin/env bash
# Seed requests for the debugger's queries: a status, a batch of the
# instance under the mouse and a status, instances with a negative id, a
# buffer block, a list window, a value to set, a watch with its code block,
# structs and arrays by address, texture images and an oversized count.
set -euo pipefail
out=$1
u32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
{ printf '\x00'; u32 7; u32 0; } > "$out/status"
{ printf '\x0b'; u32 2; u32 15; u32 1; u32 9; u32 0; } > "$out/batch"
{ printf '\x01'; u32 1; u32 4294967291; } > "$out/instances"
{ printf '\x08'; u32 1; u32 0; u32 5; } > "$out/buffer"
{ printf '\x06'; u32 1; u32 0; u32 0; u32 100; } > "$out/list"
{ printf '\x09'; u32 0; u32 0; u32 1; u32 0; u32 1; u32 3; printf 'hi\x00'; } > "$out/setvalue"
{ printf '\x01'; u32 4294967295; u32 1; } > "$out/oversized"
{ printf '\x03'; u32 1; u32 5; u32 2; printf 'w\x00'; u32 8; u32 0; u32 0; u32 0; u32 0; u32 1; u32 2; printf 's\x00'; u32 1; u32 4; } > "$out/watch"
{ printf '\x02'; u32 2; u32 0; u32 0; u32 305419896; u32 0; } > "$out/structs"
{ printf '\x05'; u32 1; u32 0; u32 0; u32 0; } > "$out/arrays"
{ printf '\x0a'; u32 2; u32 0; u32 1; u32 3; u32 0; } > "$out/images"
