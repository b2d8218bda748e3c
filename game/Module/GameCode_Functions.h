// The native functions of the game code table, declared from its list
// (GameCode_Entries.def): script form for binders, global functions, methods
// and constructors, event form for object events and room creation code.
#pragma once

class ZqObjectBase;
struct RValue;

#define GAME_DECLARE_Script(function) \
    RValue* function(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
#define GAME_DECLARE_Event(function) void function(ZqObjectBase* self, ZqObjectBase* other);
#define GAME_CODE_ENTRY(name, form) GAME_DECLARE_##form(tsl_##name)
#include "game/Module/GameCode_Entries.def"
#undef GAME_DECLARE_Script
#undef GAME_DECLARE_Event
