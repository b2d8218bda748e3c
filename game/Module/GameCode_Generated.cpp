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
#include "game/rivals/RivalShared.h"
#include "game/shell/ShellControllers.h"
#include "game/stages/StageDirector.h"

// The constructor of a struct literal stores the members it is given.
#define GAME_LITERAL_CONSTRUCTOR(n, object, kind, e) \
    RValue* tsl_Script____struct___##n##_tsl_Object_##object##_##kind##_##e(GAME_SCRIPT_PARAMETERS) \
    { \
        return GameLiteral_Construct(CODE_Script____struct___##n##_tsl_Object_##object##_##kind##_##e, self, other, \
                                     result, argc, argv); \
    }
// The heroes' constructors are still written in their files.
#define STRUCT(n, object, kind, e) GAME_LITERAL_CONSTRUCTOR_##object(n, object, kind, e)
#define GAME_LITERAL_CONSTRUCTOR_o_tarren(...)
#define GAME_LITERAL_CONSTRUCTOR_o_kesh(...)
#define GAME_LITERAL_CONSTRUCTOR_o_brulo(...)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy00a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy00d(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy01a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy01d(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy02a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy02d(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy03a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy04a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy05a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy05d(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy06a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy07a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy07c(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy08a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy09a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy10a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy11a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)
#define GAME_LITERAL_CONSTRUCTOR_o_enemy12a(...) GAME_LITERAL_CONSTRUCTOR(__VA_ARGS__)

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
#include "game/Module/GameCode_Entries.def"
