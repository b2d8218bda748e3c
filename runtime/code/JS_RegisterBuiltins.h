// Registration of the script-object runtime's internal builtins
// ("@@NewTSLObject@@", "@@This@@" ...) in the "Tallow.." group.
#pragma once

// Registers the internal builtins in their table's order.
void JS_RegisterBuiltins();
