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
#include "game/heroes/KeshFrames.h"
#include "game/heroes/TarrenFrames.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroAfterimage.h"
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
#include "game/Module/GameCode_Entries.def"
