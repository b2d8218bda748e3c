// The data-structure builtins in their registration order: their indices in
// the builtin table follow from it.
#pragma once

// ds_set_precision and ds_exists, then the stack, queue, list, map,
// priority-queue and grid groups, each in its table's row order. Groups
// whose tables are not built yet register nothing.
void DS_RegisterBuiltins();
