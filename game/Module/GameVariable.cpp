/*
 * Carries out the reads and writes of script variables that the header's views do not finish
 * inline. A view leads either to a cell in an object's own storage, to a builtin's getter or
 * setter, or to whatever instance or struct a value names. Cells already found are remembered in a
 * small cache, so later uses of the same object and slot skip the lookup. Element writes put a
 * statement token in the current self before the array is touched, because the runtime compares
 * that token when deciding whether a shared array must be copied.
 */
#include "game/Module/GameVariable.h"

#include "base/console/ReportError.h"
#include "game/Module/GameCall.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "world/objects/CObject.h"

#include <cstdio>
#include <cstring>

namespace {

// How error texts name what holds a variable: an instance by its object's
// name and its id, the global struct, or a struct by its class.
struct HolderName
{
    explicit HolderName(const ZqObjectBase* object)
    {
        // The global struct is tested ahead of the kinds, so it is reported as global and not by
        // its class. An instance whose object is named obj_a and whose id is 100003 gives
        // obj_a(100003).
        if (object == nullptr)
            std::snprintf(text, sizeof text, "null");
        else if (object == Variable_GlobalObject())
            std::snprintf(text, sizeof text, "global");
        else if (object->m_objectKind == OBJECT_KIND_INSTANCE) {
            const auto* instance = static_cast<const CInstance*>(object);
            const char* name = instance->m_pObject != nullptr && instance->m_pObject->m_pName != nullptr
                                   ? instance->m_pObject->m_pName
                                   : "<undefined>";
            std::snprintf(text, sizeof text, "%s(%d)", name, instance->m_id);
        } else if (object->m_objectKind == OBJECT_KIND_SCRIPTREF)
            std::snprintf(text, sizeof text, "function");
        else
            std::snprintf(text, sizeof text, "%s", StructName(object->m_pClassName));
    }

    // Constructed structs carry their constructor's name; literals and plain
    // objects are structs.
    static const char* StructName(const char* className)
    {
        if (className == nullptr || std::strncmp(className, "___struct___", 12) == 0 ||
            std::strcmp(className, "Object") == 0)
            return "struct";
        // The length test keeps the result inside the string: eleven characters are skipped, the
        // ten compared and the one after them, so tsl_Script_foo gives foo. A bare tsl_Script is
        // returned whole.
        if (std::strncmp(className, "tsl_Script", 10) == 0 && std::strlen(className) >= 11)
            return className + 11;
        return className;
    }

    // snprintf cuts longer names to fit. Callers build a HolderName inside the ReportError
    // argument list, so this buffer lives until that call has returned.
    char text[160];
};

// Values that convert to no instance id: the runtime's conversion texts.
const char* NotAnIdKind(const RValue* v)
{
    switch (RValue_GetKind(v)) {
    case VALUE_UNDEFINED:
        return "undefined";
    case VALUE_UNSET:
        return "unset";
    case VALUE_ARRAY:
        return "array";
    default:
        return nullptr;
    }
}

// A variable of what target names: a struct or instance directly, a number
// through the instance or object it is the id or index of (none there: the
// runtime's read by id leaves undefined).
GameValue ReadTarget(const RValue* target, const VariableSlotRecord& slot)
{
    GameValue out;
    if (RValue_GetKind(target) == VALUE_OBJECT) {
        if (!Variable_GetValue_Object(target->pObj, slot.id, ARRAY_INDEX_WHOLE_VALUE, out.Raw(), false, false))
            ReportError("Variable %s.%s not set before reading it.", HolderName(target->pObj).text, slot.name);
        return out;
    }
    // This has to come before the conversion to a number: a null answer means the kind may go on
    // to RValue_ToInt32.
    if (const char* kind = NotAnIdKind(target)) {
        ReportError("I32 argument is %s (reading variable %s)", kind, slot.name);
        return out;
    }
    const int32_t id = RValue_ToInt32(target);
    // Negative ids go to the general read, which receives the value itself and not the converted
    // number.
    if (id < 0) {
        Variable_GetValue(target, slot.id, ARRAY_INDEX_WHOLE_VALUE, out.Raw(), false, false);
        return out;
    }
    if (Variable_GetValue_Target(id, slot.id, ARRAY_INDEX_WHOLE_VALUE, out.Raw(), false, false))
        return out;
    // Tells two failed reads apart: with no instance found the result is a fresh value and no
    // error, while an instance that lacks the variable is reported below. Test it before any other
    // variable read.
    if (g_VariableInstanceNotFound)
        return GameValue();
    ReportError("Variable %s.%s not set before reading it.", HolderName(Instance_FindByObjectOrId(id)).text,
                slot.name);
    return out;
}

// Builtin variables through the checked write, the game's own straight into
// the target's cells.
void WriteTarget(const RValue* target, const VariableSlotRecord& slot, int32_t index, const GameValue& v)
{
    // The unsigned cast turns a negative id into a huge one, -1 into 4294967295, so one comparison
    // sends it to the direct write.
    if (static_cast<uint32_t>(slot.id) <= BUILTIN_VARIABLE_ID_LIMIT)
        Variable_SetValue(target, slot.id, index, v.Raw());
    else
        Variable_SetValue_Direct(target, slot.id, index, v.Raw());
}

GameValue ReadElement(RValue* array, int32_t index)
{
    const RValue* element = RValue_ArrayElementRead(array, index);
    return element != nullptr ? GameValue(element) : GameValue();
}

// container.variable[index] = value, as the statement's own write: the
// container and then the array that takes the element are collector roots
// while the value is stored.
void WriteElement(ZqObjectBase* container, const VariableSlotRecord& slot, int32_t index, const GameValue& value)
{
    // The token must be in place before RValue_ArraySlotForWrite runs, since that is where a
    // shared array is copied. Destructors run in reverse, so both roots are dropped before the old
    // self comes back.
    GameStatementSelf token;
    GC_RootScope containerRoot(container);
    RValue* cell = container->GetOwnVarSlot(slot.id);
    RValue* element = RValue_ArraySlotForWrite(cell, index);
    if (element == nullptr) {
        ReportError("index out of bounds request %d maximum size is %d", index, cell->pArray->Length());
        return;
    }
    // Rooted only now, because taking the slot for writing can put a different array in the cell;
    // rooting earlier could hold the old one.
    GC_RootScope arrayRoot(cell->pArray);
    RValue_Assign(element, value.Raw());
}

} // namespace

ZqObjectBase* GameStatement_Token()
{
    // The name pointer's low 48 bits with the line above them and the top
    // bit set, which no user-space address has: it is compared, never used.
    const StackTraceFrame* frame = g_pStackTraceHead;
    const auto name = reinterpret_cast<uintptr_t>(frame != nullptr ? frame->name : nullptr);
    const auto line = static_cast<uintptr_t>(frame != nullptr ? frame->line & 0x7FFF : 0);
    constexpr uintptr_t kNameBits = (uintptr_t{1} << 48) - 1;
    return reinterpret_cast<ZqObjectBase*>((uintptr_t{1} << 63) | (line << 48) | (name & kNameBits));
}

// The old self is saved before the body overwrites it, so scopes nest: an inner one restores the
// outer one's token.
GameStatementSelf::GameStatementSelf() : m_saved(g_pCurrentSelf)
{
    g_pCurrentSelf = GameStatement_Token();
}

GameStatementSelf::~GameStatementSelf()
{
    SelfScope_Restore(m_saved);
}

GameOwnVariable GameGlobal::operator[](const VariableSlotRecord& slot) const
{
    // Without a cache, each use looks the cell up in the global struct again.
    return GameOwnVariable(Variable_GlobalObject(), slot, nullptr);
}

RValue* GameOwnVariable::Cell(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells)
{
    RValue* cell = object->FindMemberById(slot.id);
    // An accessor's cell is kept too, although the caller gets null for it. That is why KeptCell
    // repeats the accessor test on what the cache returns.
    if (cell != nullptr && cells != nullptr)
        cells->Keep(object, slot, cell);
    return cell != nullptr && !Property_IsAccessor(cell) ? cell : nullptr;
}

RValue* GameOwnVariable::KeptCell(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells)
{
    RValue* cell = cells != nullptr ? cells->Find(object, slot) : nullptr;
    if (cell == nullptr)
        return Cell(object, slot, cells);
    return !Property_IsAccessor(cell) ? cell : nullptr;
}

void GameOwnVariable::Read(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells, RValue* out)
{
    const RValue* cell = KeptCell(object, slot, cells);
    // Reached for an absent member or an accessor; the object's general lookup then supplies the
    // cell to copy.
    if (cell == nullptr)
        cell = object->GetVarSlot(slot.id);
    // One copy of the whole value, which the caller's reads of its fields
    // are forwarded from.
    std::memcpy(out, cell, sizeof(RValue));
    // The raw copy above counts no reference, so one is taken here for kinds that own one. The old
    // content of out is never released: callers pass an uninitialised value and adopt the result.
    if (RValue_KindOwnsReference(out->kind))
        GameValue_TakeReference(out);
}

void GameOwnVariable::Assign(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells,
                             const GameValue& v)
{
    RValue* cell = KeptCell(object, slot, cells);
    if (cell == nullptr) {
        cell = object->GetOwnVarSlot(slot.id);
        // Remembering the cell lets the next write of a number over a number finish inline in
        // operator=.
        if (cells != nullptr)
            cells->Keep(object, slot, cell);
    }
    GameCall_Store(object, cell, v.Raw());
}

GameElement<GameOwnVariable> GameOwnVariable::operator[](const GameValue& index) const
{
    return GameElement<GameOwnVariable>(*this, index.Int());
}

GameHeldVariable GameOwnVariable::operator[](const VariableSlotRecord& member) const
{
    // The held value is moved into the new view, which keeps it alive while its member is used.
    return GameHeldVariable(Value(), member);
}

GameValue GameOwnVariable::ElementValue(int32_t index) const
{
    // Elements are read through GetVarSlot, whereas WriteElement asks for the object's own slot.
    return ReadElement(m_object->GetVarSlot(m_slot.id), index);
}

void GameOwnVariable::AssignElement(int32_t index, const GameValue& v) const
{
    WriteElement(m_object, m_slot, index, v);
}

void GameVariable::BuiltinValue(ZqObjectBase* object, const VariableSlotRecord& slot, int32_t index, RValue* out)
{
    GameValue v;
    GameCall_GetBuiltinAt(object, slot, index, v.Raw());
    std::memcpy(out, v.Raw(), sizeof(RValue));
    // Ownership has moved to out with the bytes. Unsetting v keeps its destructor from releasing
    // the reference that out now holds.
    RValue_InitUnset(v.Raw());
}

GameElement<GameVariable> GameVariable::operator[](const GameValue& index) const
{
    return GameElement<GameVariable>(*this, index.Int());
}

GameHeldVariable GameVariable::operator[](const VariableSlotRecord& member) const
{
    return GameHeldVariable(Value(), member);
}

GameValue GameVariable::ElementValue(int32_t index) const
{
    if (!IsBuiltin())
        return Own().ElementValue(index);
    RValue v;
    BuiltinValue(m_object, m_slot, index, &v);
    return GameValue::Adopt(v);
}

void GameVariable::AssignElement(int32_t index, const GameValue& v) const
{
    if (IsBuiltin())
        GameCall_SetBuiltinAt(m_object, m_slot, index, v.Raw());
    else
        Own().AssignElement(index, v);
}

GameValue GameTargetVariable::Value() const
{
    return ReadTarget(m_target, m_slot);
}

GameTargetVariable& GameTargetVariable::operator=(const GameValue& v)
{
    WriteTarget(m_target, m_slot, ARRAY_INDEX_WHOLE_VALUE, v);
    return *this;
}

GameElement<GameTargetVariable> GameTargetVariable::operator[](const GameValue& index) const
{
    return GameElement<GameTargetVariable>(*this, index.Int());
}

GameValue GameTargetVariable::ElementValue(int32_t index) const
{
    // The local copy holds the array while the element is copied out of it.
    GameValue whole = Value();
    return ReadElement(whole.Raw(), index);
}

void GameTargetVariable::AssignElement(int32_t index, const GameValue& v) const
{
    // WriteTarget sets no token itself, unlike WriteElement, so it is set here before the array
    // can be changed.
    GameStatementSelf token;
    WriteTarget(m_target, m_slot, index, v);
}

GameValue GameValue::operator[](const GameValue& index) const
{
    return ReadElement(const_cast<RValue*>(&m_value), index.Int());
}

GameTargetVariable GameValue::operator[](const VariableSlotRecord& slot) const
{
    // The view points at this value and does not copy it, so the value must outlive the view.
    return GameTargetVariable(&m_value, slot);
}
