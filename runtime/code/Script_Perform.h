// Running a script of the script table by id (index + 100000, or the plain
// index) with self, other and arguments.
#pragma once

#include <cstdint>

class ZqObjectBase;
struct RValue;

// False when the id names no script or its bytecode run failed (the last
// error text then starts "In script NAME:"). A bytecode run takes over the
// arguments and leaves them undefined.
bool Script_Perform(int32_t id, ZqObjectBase* self, ZqObjectBase* other, int32_t argc, RValue* result,
                    RValue* args);
