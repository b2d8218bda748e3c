/*
 * Carries out the statements of native game functions through the runtime's variable, call and
 * with-block functions. Argument lists are passed on as a count and a pointer to the list's own
 * storage, and results go into a value the caller owns. Builtin variables are routed by id range
 * and by the kind of self. Static structs are remembered per code entry in g_GameStaticsKept,
 * which GameCall_Statics checks before it falls back to the lookup here. GameWith opens its
 * iteration in the constructor, advances in Next and closes in the destructor.
 */
#include "game/Module/GameCall.h"

#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/gc/GC_RootStack.h"
#include "base/console/ReportError.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/ZqObjectBase.h"

#include <exception>

namespace {

// Builtin variables from the boundary on belong to the game, not to an
// instance (application_surface, view_enabled, view_camera ...): the
// instance accessors would take them for own variables of self.
bool IsGameBuiltin(int32_t id)
{
    // The cast turns a negative id, such as the -1 of an unbound slot, into a huge number, so the
    // upper limit rejects it too.
    return id >= g_InstanceBuiltinBoundary && static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_ID_LIMIT;
}

const RValue kUndefined = [] {
    RValue v;
    v.ptr = nullptr;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    return v;
}();

void SetUndefined(RValue* v)
{
    // The old content is released first, so v must already hold a valid value.
    RValue_Free(v);
    *v = kUndefined;
}

// The list's own storage as the runtime's calls take their arguments:
// pointers to values, none of which a call changes.
RValue** Pointers(std::initializer_list<const RValue*> args)
{
    // The array behind the list lives only until the end of the calling expression, so these
    // pointers must not be kept after the call.
    return const_cast<RValue**>(args.begin());
}

int Count(std::initializer_list<const RValue*> args)
{
    return static_cast<int>(args.size());
}

} // namespace

GameFrame::GameFrame(const char* name, ZqObjectBase* self, RValue* result) : m_frame(name, self)
{
    SetUndefined(result);
}

RValue* GameCall_Undefined(RValue* result)
{
    SetUndefined(result);
    return result;
}

const RValue* GameCall_UndefinedValue()
{
    return &kUndefined;
}

const RValue* GameCall_Arg(int argc, RValue** argv, int i)
{
    // With argc 1, argument 1 yields the shared constant, so callers must not write through the
    // returned pointer.
    return i < argc && argv != nullptr ? argv[i] : &kUndefined;
}

RValue* GameCall_Var(ZqObjectBase* object, const VariableSlotRecord& slot)
{
    return object->GetVarSlot(slot.id);
}

void GameCall_SetVar(ZqObjectBase* object, const VariableSlotRecord& slot, const RValue* value)
{
    GameCall_Store(object, object->GetOwnVarSlot(slot.id), value);
}

void GameCall_Store(ZqObjectBase* object, RValue* cell, const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    // Other kinds, such as numbers, skip the cost of the root scope.
    if (kind == VALUE_OBJECT || kind == VALUE_ARRAY) {
        GC_RootScope root(object);
        RValue_Assign(cell, value);
        return;
    }
    RValue_Assign(cell, value);
}

void GameCall_SetVarReal(ZqObjectBase* object, const VariableSlotRecord& slot, double value)
{
    RValue* cell = object->GetOwnVarSlot(slot.id);
    // RValue_FromReal also fills fresh values, as in GameCall_Real, so the old content has to be
    // released before it overwrites the cell.
    RValue_Free(cell);
    RValue_FromReal(cell, value);
}

void GameCall_GetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, RValue* out)
{
    GameCall_GetBuiltinAt(self, slot, ARRAY_INDEX_WHOLE_VALUE, out);
}

void GameCall_SetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, const RValue* value)
{
    GameCall_SetBuiltinAt(self, slot, ARRAY_INDEX_WHOLE_VALUE, value);
}

void GameCall_GetBuiltinAt(ZqObjectBase* self, const VariableSlotRecord& slot, int32_t index, RValue* out)
{
    // An instance's builtins and the game's go to their getters; a struct
    // keeps members under builtin names as its own.
    if (IsGameBuiltin(slot.id) || (self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE)) {
        // The getter receives an emptied out, so out must be an initialised value on entry.
        RValue_Destroy(out);
        Variable_BuiltIn_Get(self, slot.id, index, out);
        return;
    }
    Variable_GetValue_Object(self, slot.id, index, out, false, false);
}

void GameCall_SetBuiltinAt(ZqObjectBase* self, const VariableSlotRecord& slot, int32_t index, const RValue* value)
{
    // Here an instance's builtins take the object route together with a struct's members; only the
    // game's own, such as view_camera, go straight to the setter, whose refusal is reported.
    if (!IsGameBuiltin(slot.id))
        Variable_SetValue_Object(self, slot.id, index, value);
    else if (!Variable_BuiltIn_Set(self, slot.id, index, value))
        ReportError("unable to set built in variable %s\n", slot.name);
}

void GameCall_GetOf(const RValue* target, const VariableSlotRecord& slot, RValue* out)
{
    Variable_GetValue(target, slot.id, ARRAY_INDEX_WHOLE_VALUE, out, false, false);
}

RValue* GameCall_Builtin(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const FunctionSlotRecord& slot,
                         std::initializer_list<const RValue*> args)
{
    return CallBuiltinByIndex(self, other, result, Count(args), slot.id, Pointers(args));
}

RValue* GameCall_Value(ZqObjectBase* self, ZqObjectBase* other, RValue* result, RValue* callee,
                       std::initializer_list<const RValue*> args)
{
    return CallMethodValue(self, other, result, Count(args), callee, Pointers(args));
}

RValue* GameCall_Script(TSLScriptFunction script, ZqObjectBase* self, ZqObjectBase* other, RValue* result,
                        std::initializer_list<const RValue*> args)
{
    return script(self, other, result, Count(args), Pointers(args));
}

// The slow path of GameCall_Statics, taken when the generation or the entry's id has changed. A
// null answer is kept like any other.
ZqObjectBase* GameCall_StaticsLookup(int32_t codeIndex)
{
    GameStaticsKept& kept = g_GameStaticsKept[codeIndex];
    kept.generation = g_StaticStructGeneration;
    kept.id = g_CodeSlots[codeIndex].id;
    kept.statics = VM_GetStaticStruct(kept.id);
    return kept.statics;
}

// Starts zeroed: id 0 differs from the starting ids of g_CodeSlots, which begin at 100000, so the
// first request goes to the lookup.
GameStaticsKept g_GameStaticsKept[GAME_CODE_COUNT];

// The function and codeIndex must belong to the same entry, since one supplies the code that runs
// and the other its name and statics.
void GameCall_NewMethod(RValue* out, TSLScriptFunction function, int32_t codeIndex, ZqObjectBase* boundSelf)
{
    RValue_NewScriptRef(out);
    auto* method = static_cast<CScriptRef*>(out->pObj);
    method->m_pClassName = "method";
    method->m_pName = g_CodeSlots[codeIndex].name;
    method->m_pNativeEntry = function;
    method->m_pStatics = GameCall_Statics(codeIndex);
    if (boundSelf != nullptr)
        method->BindSelf(boundSelf);
}

// Self and other are held by reference, so the caller's variables must outlive this object. The
// exception count is taken before the body runs: if one error is already in flight, a normal exit
// still sees 1 and ends the block properly, while an error from the body makes it 2.
GameWith::GameWith(ZqObjectBase*& self, ZqObjectBase*& other, const RValue* target)
    : m_self(self), m_other(other), m_exceptions(std::uncaught_exceptions())
{
    m_count = With_Begin(&m_it, &m_self, &m_other, target);
}

GameWith::~GameWith()
{
    // An error leaving the body frees the visit list only: the enclosing
    // function's frame restores the current self on its own way out.
    if (std::uncaught_exceptions() > m_exceptions)
        With_FreeBuffer(&m_it);
    else
        With_End(&m_it, &m_self, &m_other);
}

bool GameWith::Next()
{
    // With_Begin has already selected the first instance, so the first call must not advance or
    // that instance would be skipped. With two instances the calls give true, true, false; with
    // none, the first gives false.
    if (!m_started) {
        m_started = true;
        return m_count > 0;
    }
    return With_Next(&m_it, &m_self);
}

bool GameCall_Equal(const RValue* a, const RValue* b)
{
    return CompareRValues(a, b, Math_Epsilon, false) == 0;
}

bool GameCall_True(const RValue* v)
{
    return RValue_ToBool(v);
}
