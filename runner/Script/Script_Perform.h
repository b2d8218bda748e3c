// Running a script of the script table by index with self and other.
#pragma once

#include <cstdint>

class ZqObjectBase;
struct RValue;

// False when the script does not exist or its run failed. Scripts are not
// run from here yet: every call answers false.
bool Script_Perform(int32_t index, ZqObjectBase* self, ZqObjectBase* other, int32_t argc, RValue* result,
                    RValue* args);
