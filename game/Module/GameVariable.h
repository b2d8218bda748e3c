// Variables of the game's script as C++ expressions, through the runtime's
// accessors by slot:
//   me[g_var_hp]                 own or builtin variable of self
//   global[g_var_stage]          variable of the global struct
//   value[g_var_owner]           variable of the instance, object or struct
//                                a value names (an instance id, an object
//                                index, an instance or a struct)
//   me[g_var_hitbox][g_var_dx]   the same for the value a variable holds
//   ...[i]                       element i of any of them
// Reading one converts it to a GameValue (an operator reads a number inline
// without one); assigning writes it. Ids below 10000 are builtin variables
// (x, image_index, view_camera ...), the others the game's own names. The
// slots of the game's own names (GameOwnSlot) and of the float builtins
// (GameFieldSlot) are known as such where the code compiles. These are views
// for one statement: keep values, not variables.
#pragma once

#include "game/Module/GameCall.h"
#include "game/Module/GameCode_Slots.h"
#include "game/Module/GameValue.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <cstdint>

template <typename Variable> class GameElement;
class GameHeldVariable;

// What every variable view offers on top of its read (Value) and its write
// (operator=): conversions and the compound assignments. A view whose
// number can be read without a call says so in its own ReadNumber.
template <typename View> class GameLvalue
{
public:
    GAME_INLINE operator GameValue() const { return Me().Value(); }
    GAME_INLINE double Real() const { return GameValue_Real(Me()); }
    GAME_INLINE int32_t Int() const { return Me().Value().Int(); }
    GAME_INLINE explicit operator bool() const
    {
        GameNumberRead n;
        return Me().ReadNumber(n) ? n.value > 0.5 : static_cast<bool>(Me().Value());
    }
    GAME_INLINE bool ReadNumber(GameNumberRead&) const { return false; }

    template <typename T>
        requires GameOperands<View, T>
    GAME_INLINE View& operator+=(const T& v)
    {
        return Write(Me() + v);
    }
    template <typename T>
        requires GameOperands<View, T>
    GAME_INLINE View& operator-=(const T& v)
    {
        return Write(Me() - v);
    }
    template <typename T>
        requires GameOperands<View, T>
    GAME_INLINE View& operator*=(const T& v)
    {
        return Write(Me() * v);
    }
    template <typename T>
        requires GameOperands<View, T>
    GAME_INLINE View& operator/=(const T& v)
    {
        return Write(Me() / v);
    }

private:
    GAME_INLINE const View& Me() const { return static_cast<const View&>(*this); }
    GAME_INLINE View& Write(const GameValue& v) { return static_cast<View&>(*this) = v; }
};

// The own cells of the running function's self found so far, one per slot
// by the slot's address: a member's cell stays its own for the object's
// life (a deleted member leaves its cell unset), so reads and writes after
// the first go straight to it.
class GameCells
{
public:
    GAME_INLINE RValue* Find(const ZqObjectBase* object, const VariableSlotRecord& slot) const
    {
        const uintptr_t i = Index(slot);
        return m_slots[i] == &slot && m_objects[i] == object ? m_cells[i] : nullptr;
    }
    GAME_INLINE void Keep(const ZqObjectBase* object, const VariableSlotRecord& slot, RValue* cell)
    {
        const uintptr_t i = Index(slot);
        m_slots[i] = &slot;
        m_objects[i] = object;
        m_cells[i] = cell;
    }

private:
    static constexpr uintptr_t kEntries = 8;
    // Slot records are 16 bytes apart.
    GAME_INLINE static uintptr_t Index(const VariableSlotRecord& slot)
    {
        return (reinterpret_cast<uintptr_t>(&slot) / sizeof(VariableSlotRecord)) % kEntries;
    }
    // Per entry: the slot (null while the entry is free), the object and
    // its cell.
    const VariableSlotRecord* m_slots[kEntries] = {};
    const ZqObjectBase* m_objects[kEntries];
    RValue* m_cells[kEntries];
};

// An own variable of an object the function holds: self's under one of the
// game's own names, or any of the global struct's. A number in a cell found
// before is read and written inline, and a first read finds the cell by a
// call that answers it; the rest (another kind, an accessor, a member that
// is absent, a first write) goes out of line.
class GameOwnVariable : public GameLvalue<GameOwnVariable>
{
public:
    // cells (may be null) remembers the object's own cells.
    GAME_INLINE GameOwnVariable(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells)
        : m_object(object), m_slot(slot), m_cells(cells)
    {
    }
    GameOwnVariable(const GameOwnVariable&) = default;

    GAME_INLINE bool ReadNumber(GameNumberRead& n) const
    {
        const RValue* cell = Kept();
        if (cell == nullptr)
            cell = Cell(m_object, m_slot, m_cells);
        if (cell == nullptr || cell->kind != VALUE_REAL)
            return false;
        n = GameNumberRead{cell->real, cell->flags};
        return true;
    }
    GAME_INLINE GameValue Value() const
    {
        GameNumberRead n;
        if (ReadNumber(n))
            return GameValue::Number(n.flags, n.value);
        RValue v;
        Read(m_object, m_slot, m_cells, &v);
        return GameValue::Adopt(v);
    }
    GAME_INLINE GameOwnVariable& operator=(const GameValue& v)
    {
        RValue* cell = Kept();
        if (cell != nullptr && RValue_BothNumbers(cell, v.Raw())) {
            cell->real = v.Raw()->real;
            cell->flags = v.Raw()->flags;
        } else
            Assign(m_object, m_slot, m_cells, v);
        return *this;
    }
    GAME_INLINE GameOwnVariable& operator=(const GameOwnVariable& v) { return *this = v.Value(); }

    // Element i of the array the variable holds.
    GameElement<GameOwnVariable> operator[](const GameValue& index) const;
    GameHeldVariable operator[](const VariableSlotRecord& member) const;

    GameValue ElementValue(int32_t index) const;
    void AssignElement(int32_t index, const GameValue& v) const;

private:
    // The cell kept from an earlier use, or null.
    GAME_INLINE RValue* Kept() const { return m_cells != nullptr ? m_cells->Find(m_object, m_slot) : nullptr; }
    // The object's own cell under slot holding no accessor, or null: looked
    // up in the object, a cell found is remembered in cells (may be null);
    // KeptCell first asks cells.
    static RValue* Cell(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells);
    static RValue* KeptCell(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells);
    // out := the variable (a copy with its reference).
    static void Read(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells, RValue* out);
    static void Assign(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells, const GameValue& v);

    ZqObjectBase* m_object;
    const VariableSlotRecord& m_slot;
    GameCells* m_cells;
};

// A variable of an object the function holds under a slot that may be a
// builtin's: a builtin (an instance's float field read inline) when its id
// says so and builtins count, else an own variable.
class GameVariable : public GameLvalue<GameVariable>
{
public:
    // cells (may be null) remembers the object's own cells.
    GAME_INLINE GameVariable(ZqObjectBase* object, const VariableSlotRecord& slot, GameCells* cells, bool builtins)
        : m_object(object), m_slot(slot), m_cells(cells), m_builtins(builtins)
    {
    }
    GameVariable(const GameVariable&) = default;

    // An instance's builtins and the game's go to their getters; the getters
    // that return a float field of the instance (x, y, image_xscale ...) are
    // read straight from it.
    GAME_INLINE bool ReadNumber(GameNumberRead& n) const
    {
        if (!IsBuiltin())
            return Own().ReadNumber(n);
        if (m_object == nullptr || m_object->m_objectKind != OBJECT_KIND_INSTANCE)
            return false;
        const BuiltinFloatField field = Variable_BuiltIn_FloatField(m_slot.id);
        if (field == nullptr)
            return false;
        n = GameNumberRead{static_cast<double>(static_cast<const CInstance*>(m_object)->*field), 0};
        return true;
    }
    GAME_INLINE GameValue Value() const
    {
        if (!IsBuiltin())
            return Own().Value();
        GameNumberRead n;
        if (ReadNumber(n))
            return GameValue::Number(n.flags, n.value);
        RValue v;
        BuiltinValue(m_object, m_slot, ARRAY_INDEX_WHOLE_VALUE, &v);
        return GameValue::Adopt(v);
    }
    GAME_INLINE GameVariable& operator=(const GameValue& v)
    {
        if (IsBuiltin())
            GameCall_SetBuiltin(m_object, m_slot, v.Raw());
        else
            Own() = v;
        return *this;
    }
    GAME_INLINE GameVariable& operator=(const GameVariable& v) { return *this = v.Value(); }

    // Element i: a builtin's indexed form (view_camera[0], alarm[1]), else
    // an element of the array the variable holds.
    GameElement<GameVariable> operator[](const GameValue& index) const;
    GameHeldVariable operator[](const VariableSlotRecord& member) const;

    GameValue ElementValue(int32_t index) const;
    void AssignElement(int32_t index, const GameValue& v) const;

private:
    GAME_INLINE bool IsBuiltin() const
    {
        return m_builtins && static_cast<uint32_t>(m_slot.id) <= BUILTIN_VARIABLE_ID_LIMIT;
    }
    GAME_INLINE GameOwnVariable Own() const { return GameOwnVariable(m_object, m_slot, m_cells); }
    // out := the builtin's value (a new one).
    static void BuiltinValue(ZqObjectBase* object, const VariableSlotRecord& slot, int32_t index, RValue* out);

    ZqObjectBase* m_object;
    const VariableSlotRecord& m_slot;
    GameCells* m_cells;
    bool m_builtins;
};

// A variable of what a value names; the value outlives the statement.
class GameTargetVariable : public GameLvalue<GameTargetVariable>
{
public:
    GAME_INLINE GameTargetVariable(const RValue* target, const VariableSlotRecord& slot) : m_target(target), m_slot(slot)
    {
    }
    GameTargetVariable(const GameTargetVariable&) = default;

    GameValue Value() const;
    GameTargetVariable& operator=(const GameValue& v);
    GAME_INLINE GameTargetVariable& operator=(const GameTargetVariable& v) { return *this = v.Value(); }

    GameElement<GameTargetVariable> operator[](const GameValue& index) const;

    GameValue ElementValue(int32_t index) const;
    void AssignElement(int32_t index, const GameValue& v) const;

private:
    const RValue* m_target;
    const VariableSlotRecord& m_slot;
};

// A variable of the value another variable holds, which it keeps for the
// statement.
class GameHeldVariable : public GameLvalue<GameHeldVariable>
{
public:
    GameHeldVariable(GameValue target, const VariableSlotRecord& slot)
        : m_target(static_cast<GameValue&&>(target)), m_slot(slot)
    {
    }
    GameHeldVariable(const GameHeldVariable&) = default;

    GameValue Value() const { return GameTargetVariable(m_target.Raw(), m_slot).Value(); }
    GameHeldVariable& operator=(const GameValue& v)
    {
        GameTargetVariable(m_target.Raw(), m_slot) = v;
        return *this;
    }
    GameHeldVariable& operator=(const GameHeldVariable& v) { return *this = v.Value(); }

private:
    GameValue m_target;
    const VariableSlotRecord& m_slot;
};

// Element i of a variable. Element writes run as the writing statement
// (the runtime's owner token of copy-on-write arrays), so that an array
// shared with another holder is copied before it changes.
template <typename Variable> class GameElement : public GameLvalue<GameElement<Variable>>
{
public:
    GAME_INLINE GameElement(const Variable& variable, int32_t index) : m_variable(variable), m_index(index) {}
    GameElement(const GameElement&) = default;

    GAME_INLINE GameValue Value() const { return m_variable.ElementValue(m_index); }
    GAME_INLINE GameElement& operator=(const GameValue& v)
    {
        m_variable.AssignElement(m_index, v);
        return *this;
    }
    GAME_INLINE GameElement& operator=(const GameElement& v) { return *this = v.Value(); }

private:
    Variable m_variable;
    int32_t m_index;
};

// A builtin variable whose getter gives the instance's float member Field:
// an instance's is read straight from the member; the rest goes the way of
// any builtin.
template <float CInstance::*Field> class GameFieldVariable : public GameLvalue<GameFieldVariable<Field>>
{
public:
    GAME_INLINE GameFieldVariable(ZqObjectBase* object, const VariableSlotRecord& slot) : m_object(object), m_slot(slot)
    {
    }
    GameFieldVariable(const GameFieldVariable&) = default;

    GAME_INLINE bool ReadNumber(GameNumberRead& n) const
    {
        if (m_object == nullptr || m_object->m_objectKind != OBJECT_KIND_INSTANCE)
            return false;
        n = GameNumberRead{static_cast<double>(static_cast<const CInstance*>(m_object)->*Field), 0};
        return true;
    }
    GAME_INLINE GameValue Value() const
    {
        GameNumberRead n;
        return ReadNumber(n) ? GameValue::Number(n.flags, n.value) : Any().Value();
    }
    GAME_INLINE GameFieldVariable& operator=(const GameValue& v)
    {
        Any() = v;
        return *this;
    }
    GAME_INLINE GameFieldVariable& operator=(const GameFieldVariable& v) { return *this = v.Value(); }

private:
    GAME_INLINE GameVariable Any() const { return GameVariable(m_object, m_slot, nullptr, true); }

    ZqObjectBase* m_object;
    const VariableSlotRecord& m_slot;
};

// global[slot].
struct GameGlobal
{
    GameOwnVariable operator[](const VariableSlotRecord& slot) const;
};
inline constexpr GameGlobal global{};

// me[slot]: follows the function's self, which a with-loop changes, and
// keeps the own cells found in the function.
class GameSelf
{
public:
    GAME_INLINE explicit GameSelf(ZqObjectBase* const& self) : m_self(self) {}
    GameSelf(const GameSelf&) = delete;
    GameSelf& operator=(const GameSelf&) = delete;

    GAME_INLINE GameOwnVariable operator[](const GameOwnSlot& slot) const
    {
        return GameOwnVariable(m_self, slot, &m_cells);
    }
    template <float CInstance::*Field>
    GAME_INLINE GameFieldVariable<Field> operator[](const GameFieldSlot<Field>& slot) const
    {
        return GameFieldVariable<Field>(m_self, slot);
    }
    GAME_INLINE GameVariable operator[](const VariableSlotRecord& slot) const
    {
        return GameVariable(m_self, slot, &m_cells, true);
    }

private:
    ZqObjectBase* const& m_self;
    mutable GameCells m_cells;
};

// The owner token of the running statement: its function's name and line,
// distinct per statement and never the address of an object.
ZqObjectBase* GameStatement_Token();

// The current self holds the statement's owner token while an element is
// written or an array literal made, and gets its value back on every exit.
class GameStatementSelf
{
public:
    GameStatementSelf();
    ~GameStatementSelf();
    GameStatementSelf(const GameStatementSelf&) = delete;
    GameStatementSelf& operator=(const GameStatementSelf&) = delete;

private:
    ZqObjectBase* m_saved;
};
