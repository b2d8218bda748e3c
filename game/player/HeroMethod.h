// The one way a hero's state handler is written: a method bound by the
// hero's User Event 0, given the frame position just reached (undefined for
// a start or end method, which ignores it).
//
//     HERO_METHOD(o_kesh, punch_start) { f.Line(2); FaceInput(f); ... }
//
// defines the code entry tsl_Script_punch_start_tsl_Object_o_kesh_Other_10,
// which opens the method's frame and runs the body with f and i.
#pragma once

#include "game/Module/GameCode_Functions.h"
#include "game/Module/GameLayer.h"

#define HERO_METHOD(hero, name)                                                                                        \
    static void hero##_##name(GameFunction& f, const GameValue& i);                                                    \
    RValue* tsl_Script_##name##_tsl_Object_##hero##_Other_10(ZqObjectBase* self, ZqObjectBase* other, RValue* result,  \
                                                             int argc, RValue** argv)                                  \
    {                                                                                                                  \
        GameFunction f(CODE_Script_##name##_tsl_Object_##hero##_Other_10, self, other, result, argc, argv);            \
        const GameValue i = f.Arg(0);                                                                                  \
        hero##_##name(f, i);                                                                                           \
        return f.Return();                                                                                             \
    }                                                                                                                  \
    static void hero##_##name([[maybe_unused]] GameFunction& f, [[maybe_unused]] const GameValue& i)
