// The functions that the rows of the code list give in full: every struct
// literal's constructor, and the events, methods, scripts and room codes whose
// whole body is the one statement of their row (GameCode_Entries.def). What a
// row's statement names is declared in the headers below.
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameStrings.h"
#include "game/combat/CombatShared.h"
#include "game/combat/Pickup.h"
#include "game/enemies/Enemy07Fighter.h"
#include "game/enemies/EnemyFighter.h"
#include "game/enemies/EnemyStatVariants.h"
#include "game/heroes/BruloFrames.h"
#include "game/heroes/BruloMoves.h"
#include "game/heroes/KeshFrames.h"
#include "game/heroes/KeshMoves.h"
#include "game/heroes/TarrenFrames.h"
#include "game/heroes/TarrenMoves.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroAfterimage.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"
#include "game/rivals/RivalShared.h"
#include "game/shell/ShellControllers.h"
#include "game/stages/StageDirector.h"
#include "world/builtins/Builtins_Instance.h"

// The constructor of a struct literal stores the members it is given.
#define GAME_LITERAL_CONSTRUCTOR(n, object, kind, e) \
    RValue* tsl_Script____struct___##n##_tsl_Object_##object##_##kind##_##e(GAME_SCRIPT_PARAMETERS) \
    { \
        return GameLiteral_Construct(CODE_Script____struct___##n##_tsl_Object_##object##_##kind##_##e, self, other, \
                                     result, argc, argv); \
    }
#define STRUCT(n, object, kind, e) GAME_LITERAL_CONSTRUCTOR(n, object, kind, e)

#define EVENT_INHERITED(object, kind, n) \
    GAME_EVENT(object, kind, n) \
    { \
        f.Line(1); f.Call(g_fn_event_inherited); \
    }
// An event with no statement opens no frame either.
#define EVENT_EMPTY(object, kind, n) \
    void tsl_Object_##object##_##kind##_##n(GAME_EVENT_PARAMETERS) {}
#define EVENT_CALL(object, kind, n, ...) \
    GAME_EVENT(object, kind, n) \
    { \
        __VA_ARGS__; \
    }
#define ROOM_CODE_CALL(room, n, ...) \
    GAME_ROOM_CODE(room, n) \
    { \
        __VA_ARGS__; \
    }
#define METHOD_CALL(name, object, kind, n, ...) \
    GAME_METHOD(name, object, kind, n) \
    { \
        __VA_ARGS__; \
    }
#define SCRIPT_CALL(file, function, line, ...) \
    GAME_SCRIPT(function) \
    { \
        __VA_ARGS__; \
    }
// The methods an event stores: one statement per (line, name) pair, in order.
// GAME_EXPAND rescans enough times for the longest list (a hero's 61).
#define GAME_PARENS ()
#define GAME_EXPAND(...) GAME_EXPAND3(GAME_EXPAND3(GAME_EXPAND3(GAME_EXPAND3(__VA_ARGS__))))
#define GAME_EXPAND3(...) GAME_EXPAND2(GAME_EXPAND2(GAME_EXPAND2(GAME_EXPAND2(__VA_ARGS__))))
#define GAME_EXPAND2(...) GAME_EXPAND1(GAME_EXPAND1(GAME_EXPAND1(GAME_EXPAND1(__VA_ARGS__))))
#define GAME_EXPAND1(...) __VA_ARGS__
#define GAME_UNPAREN(...) __VA_ARGS__
#define GAME_STORE_METHOD_AT(object, kind, n, line, name) \
    f.Line(line); \
    me[g_var_##name] = f.Method(CODE_Script_##name##_tsl_Object_##object##_##kind##_##n);
#define GAME_STORE_METHOD(...) GAME_STORE_METHOD_AT(__VA_ARGS__)
#define GAME_STORE_METHODS(object, kind, n, ...) \
    __VA_OPT__(GAME_EXPAND(GAME_STORE_METHODS_NEXT(object, kind, n, __VA_ARGS__)))
#define GAME_STORE_METHODS_NEXT(object, kind, n, pair, ...) \
    GAME_STORE_METHOD(object, kind, n, GAME_UNPAREN pair) \
    __VA_OPT__(GAME_STORE_METHODS_AGAIN GAME_PARENS(object, kind, n, __VA_ARGS__))
#define GAME_STORE_METHODS_AGAIN() GAME_STORE_METHODS_NEXT
#define EVENT_METHODS(object, kind, n, ...) \
    GAME_EVENT(object, kind, n) \
    { \
        GAME_STORE_METHODS(object, kind, n, __VA_ARGS__) \
    }
#define EVENT_INHERITED_METHODS(object, kind, n, ...) \
    GAME_EVENT(object, kind, n) \
    { \
        f.Line(1); f.Call(g_fn_event_inherited); \
        GAME_STORE_METHODS(object, kind, n, __VA_ARGS__) \
    }
#define HERO_METHOD_CALL(name, hero, ...) \
    HERO_METHOD(hero, name) \
    { \
        __VA_ARGS__; \
    }
#include "game/Module/GameCode_Entries.def"
