// The calling layer of the game's native code over the runtime: the frame
// that every native function opens, arguments and result, variables by slot
// (own, builtin and of other targets), builtin calls by slot, calls through
// values, static structs, with-blocks and comparisons. Each statement of an
// event or script maps onto one or two of these calls.
#pragma once

#include "game/Module/GameCode_Slots.h"
#include "runtime/code/RValue.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/WithIterator.h"
#include "runtime/objects/ScriptFunction.h"

#include <cstdint>
#include <initializer_list>

class GameFunction;
class GameValue;
class ZqObjectBase;

// The frame of a native function: saves the current self and makes self
// current, pushes the stack-trace record under the function's name, and
// undoes both on every exit, an unwinding error included.
class GameFrame
{
public:
    GameFrame(const char* name, ZqObjectBase* self) : m_frame(name, self) {}
    // Script form: the result starts undefined as well.
    GameFrame(const char* name, ZqObjectBase* self, RValue* result);

    // Stored before each statement; error reports print it.
    void Line(int32_t line) { m_frame.SetLine(line); }

private:
    TranslatedFrame m_frame;
};

// Sets result to undefined and returns it (the end of a script that returns
// nothing).
RValue* GameCall_Undefined(RValue* result);
// Argument i, or the undefined constant when the caller passed fewer.
const RValue* GameCall_Arg(int argc, RValue** argv, int i);
// The builtin value undefined.
const RValue* GameCall_UndefinedValue();

// Own variables of an instance or struct (the global struct included): the
// read gives the cell (an absent member reads as a new unset cell); the
// write assigns into the object's own cell, holding the object as a
// collector root while a value that may hold an object is stored.
RValue* GameCall_Var(ZqObjectBase* object, const VariableSlotRecord& slot);
void GameCall_SetVar(ZqObjectBase* object, const VariableSlotRecord& slot, const RValue* value);
// The same into an own cell of the object already found.
void GameCall_Store(ZqObjectBase* object, RValue* cell, const RValue* value);
void GameCall_SetVarReal(ZqObjectBase* object, const VariableSlotRecord& slot, double value);

// Builtin variables of self (x, image_index ...), whole value; the indexed
// read is the form of view_camera[0].
void GameCall_GetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, RValue* out);
void GameCall_SetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, const RValue* value);
void GameCall_GetBuiltinAt(ZqObjectBase* self, const VariableSlotRecord& slot, int32_t index, RValue* out);
void GameCall_SetBuiltinAt(ZqObjectBase* self, const VariableSlotRecord& slot, int32_t index, const RValue* value);

// Variables of another instance or struct named by a value.
void GameCall_GetOf(const RValue* target, const VariableSlotRecord& slot, RValue* out);

// A builtin through its slot's id; returns result.
RValue* GameCall_Builtin(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const FunctionSlotRecord& slot,
                         std::initializer_list<const RValue*> args);
// A method value, or a number naming a builtin or script; returns result.
RValue* GameCall_Value(ZqObjectBase* self, ZqObjectBase* other, RValue* result, RValue* callee,
                       std::initializer_list<const RValue*> args);
// A native script function called directly; returns result. Any of these
// calls takes any number of arguments.
RValue* GameCall_Script(TSLScriptFunction script, ZqObjectBase* self, ZqObjectBase* other, RValue* result,
                        std::initializer_list<const RValue*> args);

// The static struct of the code entry at this position of the code table.
// Every script entry asks: the answer is kept per entry for as long as the
// runtime keeps its statics and the entry's id stays.
struct GameStaticsKept
{
    uint32_t generation;
    int32_t id;
    ZqObjectBase* statics;
};
extern GameStaticsKept g_GameStaticsKept[GAME_CODE_COUNT];
ZqObjectBase* GameCall_StaticsLookup(int32_t codeIndex);
inline ZqObjectBase* GameCall_Statics(int32_t codeIndex)
{
    const GameStaticsKept& kept = g_GameStaticsKept[codeIndex];
    if (kept.generation == g_StaticStructGeneration && kept.id == g_CodeSlots[codeIndex].id)
        return kept.statics;
    return GameCall_StaticsLookup(codeIndex);
}
// out := a method running the native function, bound to boundSelf (null:
// unbound), named and with the statics of the code entry at codeIndex.
void GameCall_NewMethod(RValue* out, TSLScriptFunction function, int32_t codeIndex, ZqObjectBase* boundSelf);

// The frame's values of self and other are replaced while the body runs
// and restored afterwards:
//   for (GameWith with(self, other, &target); with.Next();) { ... }
class GameWith
{
public:
    GameWith(ZqObjectBase*& self, ZqObjectBase*& other, const RValue* target);
    // With the self and other of a running function:
    //   for (GameWith with(f, target); with.Next();) { me[...] ... }
    GameWith(GameFunction& f, const GameValue& target);
    ~GameWith();
    GameWith(const GameWith&) = delete;
    GameWith& operator=(const GameWith&) = delete;

    // True while there is an instance to run the body as.
    bool Next();

private:
    WithIterator m_it{};
    ZqObjectBase*& m_self;
    ZqObjectBase*& m_other;
    int32_t m_count = 0;
    bool m_started = false;
    int m_exceptions;
};

// The script's equality with the runtime's comparison epsilon.
bool GameCall_Equal(const RValue* a, const RValue* b);
// Truth of a value (numbers above 0.5).
bool GameCall_True(const RValue* v);
// A number value.
inline RValue GameCall_Real(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}
// A value of the boolean kind.
inline RValue GameCall_Bool(bool b)
{
    RValue v;
    v.flags = 0;
    RValue_FromBool(&v, b);
    return v;
}
