// Tarren's state handlers are methods of its User Event 0 written as plain
// functions of (frame, frame index); this gives each its code-table entry.
#pragma once

#include "game/heroes/Heroes_Code.h"

// Each method opens its frame and runs its handler with the frame index
// (undefined for a start or end method, which ignores it).
#define TARREN_HANDLER(method, handler)                                                                                \
    RValue* tsl_Script_##method##_tsl_Object_o_tarren_Other_10(ZqObjectBase* self, ZqObjectBase* other,                \
                                                                RValue* result, int argc, RValue** argv)               \
    {                                                                                                                  \
        GameFunction f(CODE_Script_##method##_tsl_Object_o_tarren_Other_10, self, other, result, argc, argv);           \
        const GameValue i = f.Arg(0);                                                                                  \
        handler(f, i);                                                                                                 \
        return f.Return();                                                                                             \
    }
