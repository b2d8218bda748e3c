// The buffer builtins, with the buffer table's locks.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Buffer_RegisterBuiltins();
