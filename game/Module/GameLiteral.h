// Struct and array literals of the game's code, made through the runtime's
// own literal builtins (GameFunction::Struct and GameFunction::Array build
// them). A struct literal's constructor is its code entry
// tsl_Script____struct___<n>_<where>, whose whole body is
// GameLiteral_Construct: the literal's members come to it as arguments,
// (member id, value) pairs in the order the literal writes them.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class ZqObjectBase;

// The constructor of the code entry at code: runs in its own frame with the
// new struct as self and stores each member into it.
RValue* GameLiteral_Construct(int32_t code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc,
                              RValue** argv);
