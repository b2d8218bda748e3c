#!/usr/bin/env bash
# Seed inputs for the interpreter's generator (bytes pick its steps, see
# the target): values pushed and combined, and the damaged type words of
# conversions, discards and reorders that once crashed a run, each after a
# value and a string on the stack.
set -euo pipefail
out=$1
seed() { printf "$2" > "$out/$1"; }
# Two values (a real, a string), added in the script mode, compared, dropped.
seed values '\x00\x00\x05\x00\x03\x03\x0e\x00\x01\x04\x02\x07'
# Step 19 with 0xff: first type, second type, kind (1 conversion), string, mode.
# A string converted as a value to a bool in the script mode.
seed conv_string_as_value '\x00\x00\x05\x13\xff\x05\x04\x01\x01\x01'
# A string converted as an int to a real value, as a double to a bool.
seed conv_string_as_int '\x00\x03\x05\x13\xff\x02\x05\x01\x00\x02'
seed conv_string_as_double '\x01\x01\x05\x13\xff\x00\x04\x01\x03\x01'
# A string converted from a type without a cell, in each mode.
seed conv_string_as_undefined '\x13\xff\x09\x05\x01\x02\x03'
# Discards of type 7 and e that leave their cell; a reorder through part of a cell.
seed popz_debug_string '\x00\x03\x02\x13\xff\x07\x00\x02\x00\x06'
seed popz_immediate '\x00\x00\x01\x13\xff\x0a\x00\x02\x00\x06'
seed reorder '\x00\x01\x05\x00\x00\x02\x13\xff\x02\x00\x03\x02\x06'
# A reorder of an int through part of a value, which the fuzzer found
# releasing a misread cell.
seed reorder_part_of_value '\x00\x03\x05\x13\xff\xff\xff\xff\x01\x00'
# Deep stacks: values pushed on every line the listing has (step 0, a real
# 0), then sums of half as many, then pushes with a branch, a with block and
# a try block on every few lines, so that the places where paths meet keep
# states of a deep stack.
repeat() { local text=""; for ((i = 0; i < $2; ++i)); do text+=$1; done; printf '%s' "$text"; }
seed deep_values "$(repeat '\x00\x00\x00' 199)"
seed deep_sums "$(repeat '\x00\x00\x01' 100)$(repeat '\x02\x00' 99)"
seed deep_joins "$(repeat '\x00\x01\x05\x00\x00\x00\x0c\x00\x0f\x00\x10\x01\x00' 40)"
