// Variables of the game's script as C++ expressions, through the runtime's
// accessors by slot:
//   me[g_var_hp]             own or builtin variable of self
//   global[g_var_stage]      variable of the global struct
//   value[g_var_owner]       variable of the instance, object or struct a
//                            value names (an instance id, an object index,
//                            an instance or a struct)
//   ...[i]                   element i of any of them
// Reading one converts it to a GameValue; assigning writes it. Ids below
// 10000 are builtin variables (x, image_index, view_camera ...), the others
// the game's own names. These are views for one statement: keep values, not
// variables.
#pragma once

#include "game/Module/GameValue.h"
#include "runner/Script/GameModule.h"

#include <cstdint>

class GameElement;
class ZqObjectBase;

class GameVariable
{
public:
    // A variable of self (own or builtin) or of the global struct.
    static GameVariable OfSelf(ZqObjectBase* self, const VariableSlotRecord& slot)
    {
        return GameVariable(Holder::Self, self, nullptr, slot);
    }
    static GameVariable OfGlobal(const VariableSlotRecord& slot);
    // A variable of what the value names; the value outlives the statement.
    static GameVariable OfTarget(const RValue* target, const VariableSlotRecord& slot)
    {
        return GameVariable(Holder::Target, nullptr, target, slot);
    }

    GameVariable(const GameVariable&) = default;

    GameValue Value() const;
    operator GameValue() const { return Value(); }
    double Real() const { return Value().Real(); }
    int32_t Int() const { return Value().Int(); }
    explicit operator bool() const { return static_cast<bool>(Value()); }

    GameVariable& operator=(const GameValue& v);
    GameVariable& operator=(const GameVariable& v) { return *this = v.Value(); }
    GameVariable& operator+=(const GameValue& v) { return *this = Value() + v; }
    GameVariable& operator-=(const GameValue& v) { return *this = Value() - v; }
    GameVariable& operator*=(const GameValue& v) { return *this = Value() * v; }
    GameVariable& operator/=(const GameValue& v) { return *this = Value() / v; }

    // Element i: a builtin's indexed form (view_camera[0], alarm[1]), else
    // an element of the array the variable holds.
    GameElement operator[](const GameValue& index) const;
    // A variable of what this variable holds: me[g_var_hitbox][g_var_dx].
    GameVariable operator[](const VariableSlotRecord& member) const
    {
        return GameVariable(Holder::Target, nullptr, nullptr, member, Value());
    }

private:
    friend class GameElement;
    enum class Holder : uint8_t
    {
        Self,
        Global,
        Target
    };

    GameVariable(Holder holder, ZqObjectBase* object, const RValue* target, const VariableSlotRecord& slot,
                 GameValue owned = GameValue())
        : m_object(object), m_target(target), m_slot(slot), m_holder(holder), m_owned(static_cast<GameValue&&>(owned))
    {
    }
    bool IsBuiltin() const;
    const RValue* Target() const { return m_target != nullptr ? m_target : m_owned.Raw(); }

    ZqObjectBase* m_object; // self or the global struct
    const RValue* m_target; // the target value of Holder::Target, unless owned
    const VariableSlotRecord& m_slot;
    Holder m_holder;
    GameValue m_owned; // the target read from another variable
};

// Element writes run as the writing statement (the runtime's owner token
// of copy-on-write arrays), so that an array shared with another holder is
// copied before it changes.
class GameElement
{
public:
    GameElement(const GameVariable& variable, int32_t index) : m_variable(variable), m_index(index) {}
    GameElement(const GameElement&) = default;

    GameValue Value() const;
    operator GameValue() const { return Value(); }
    double Real() const { return Value().Real(); }
    int32_t Int() const { return Value().Int(); }
    explicit operator bool() const { return static_cast<bool>(Value()); }

    GameElement& operator=(const GameValue& v);
    GameElement& operator=(const GameElement& v) { return *this = v.Value(); }
    GameElement& operator+=(const GameValue& v) { return *this = Value() + v; }
    GameElement& operator-=(const GameValue& v) { return *this = Value() - v; }

private:
    GameVariable m_variable;
    int32_t m_index;
};

// global[slot].
struct GameGlobal
{
    GameVariable operator[](const VariableSlotRecord& slot) const { return GameVariable::OfGlobal(slot); }
};
inline constexpr GameGlobal global{};

// me[slot]: follows the function's self, which a with-loop changes.
class GameSelf
{
public:
    explicit GameSelf(ZqObjectBase* const& self) : m_self(self) {}
    GameVariable operator[](const VariableSlotRecord& slot) const { return GameVariable::OfSelf(m_self, slot); }

private:
    ZqObjectBase* const& m_self;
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
