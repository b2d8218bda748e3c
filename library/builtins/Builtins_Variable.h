// Variables by name at run time: globals, instance variables and struct
// members, their name lists, removal, iteration and the static struct
// behind a constructor.
#pragma once

// Adds variable_global_exists ... static_set in their order.
void Variable_RegisterBuiltins();
