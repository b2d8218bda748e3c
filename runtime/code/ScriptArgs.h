// A script's own argument pack, for scripts and methods that declare more
// parameters than a caller may pass: copies of the passed values, the rest
// undefined, in one block (the pointer table, then the values).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct ScriptArgs
{
    int32_t count = 0;
    RValue** table = nullptr;
};

void ScriptArgs_Init(ScriptArgs* pack, int argc, int declared, RValue** values);
void ScriptArgs_Free(ScriptArgs* pack);
