// Signatures of the game's translated functions. Argument i of a script is
// args[i] when i < argc; a missing argument reads as undefined.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// Object events and room creation code.
using TSLEventFunction = void (*)(ZqObjectBase* self, ZqObjectBase* other);
