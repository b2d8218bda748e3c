// The layer builtins.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Layers_RegisterBuiltins();
