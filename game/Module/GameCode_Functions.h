// The native functions of the game code table, declared from its list
// (GameCode_Entries.def): script form for binders, global functions, methods
// and constructors, event form for object events and room creation code.
//
// A function is defined under the words of its row, and its body is given
// f, the running function opened at the entry's code-table position
// (GameFunction), and me, the variables of f's self:
//
//   GAME_EVENT(o_go, Alarm, 0)                 EVENT(o_go, Alarm, 0)
//   GAME_METHOD(walk, o_enemy00a, Create, 0)   METHOD(walk, o_enemy00a, Create, 0)
//   GAME_SCRIPT(move_x)                        SCRIPT(main, move_x, 49)
//   GAME_ROOM_CODE(r_stage0a, 0)               ROOM_CODE(r_stage0a, 0)
//   {
//       f.Line(1); me[g_var_step] = 2;
//   }
//
// The body is a function of its own, (GameFunction& f, const GameSelf& me),
// that the entry calls once and the compiler folds into it.
#pragma once

class GameFunction;
class GameSelf;
class ZqObjectBase;
struct RValue;

#define GAME_SCRIPT_PARAMETERS ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv
#define GAME_EVENT_PARAMETERS ZqObjectBase* self, ZqObjectBase* other

#define GAME_EVENT_ENTRY(name)                                                                                        \
    static void name##_Body(GameFunction& f, const GameSelf& me);                                                     \
    void tsl_##name(GAME_EVENT_PARAMETERS)                                                                            \
    {                                                                                                                 \
        GameFunction f(CODE_##name, self, other);                                                                     \
        name##_Body(f, f.me);                                                                                         \
    }                                                                                                                 \
    static void name##_Body(GameFunction& f, const GameSelf& me)
#define GAME_SCRIPT_ENTRY(name)                                                                                       \
    static RValue* name##_Body(GameFunction& f, const GameSelf& me);                                                  \
    RValue* tsl_##name(GAME_SCRIPT_PARAMETERS)                                                                        \
    {                                                                                                                 \
        GameFunction f(CODE_##name, self, other, result, argc, argv);                                                 \
        return name##_Body(f, f.me);                                                                                  \
    }                                                                                                                 \
    static RValue* name##_Body(GameFunction& f, const GameSelf& me)

#define GAME_EVENT(object, kind, n) GAME_EVENT_ENTRY(Object_##object##_##kind##_##n)
#define GAME_METHOD(name, object, kind, n) GAME_SCRIPT_ENTRY(Script_##name##_tsl_Object_##object##_##kind##_##n)
#define GAME_SCRIPT(function) GAME_SCRIPT_ENTRY(Script_##function)
#define GAME_ROOM_CODE(room, n) GAME_EVENT_ENTRY(RoomCC_##room##_##n##_Create)

#define GAME_DECLARE_Script(function) RValue* function(GAME_SCRIPT_PARAMETERS);
#define GAME_DECLARE_Event(function) void function(GAME_EVENT_PARAMETERS);
#define GAME_CODE_ENTRY(name, form) GAME_DECLARE_##form(tsl_##name)
#include "game/Module/GameCode_Entries.def"
#undef GAME_DECLARE_Script
#undef GAME_DECLARE_Event
