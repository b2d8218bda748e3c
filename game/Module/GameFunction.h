// The running native function of the game, through which each statement of
// the game's script is one line of C++:
//
//   GameFunction f(CODE_Script_move_x, self, other, result, argc, argv);
//   auto& me = f.me;
//   f.Line(50); if (me[g_var_xspd] == 0) return f.Return(0);
//   f.Line(67); me[g_var_x] += me[g_var_xspd];
//
// It opens the frame every native function has (the stack-trace record under
// the code entry's name, the current self, the result preset to undefined,
// the static struct of a script) and undoes it on every exit, an unwinding
// error included. It holds self and other, which a with-loop changes, the
// arguments and the result, and makes the calls and literals of the code:
// builtins by slot, scripts, methods, struct and array literals, each with
// any number of arguments of any of the layer's types (values, variables,
// numbers, booleans, string constants).
#pragma once

#include "game/Module/GameCall.h"
#include "game/Module/GameValue.h"
#include "game/Module/GameVariable.h"
#include "runtime/code/CallBuiltin.h"

#include <cstddef>
#include <cstdint>
#include <span>

// One member of a struct literal: {g_var_event, 2}.
struct GameMember
{
    const VariableSlotRecord& name;
    GameValue value;
};

// An argument of the running function as the caller passed it (undefined
// when it passed fewer): read, passed on and used in expressions without a
// copy. A script that assigns to an argument keeps a GameValue of it.
class GameArgument
{
public:
    GAME_INLINE explicit GameArgument(const RValue* v) : m_value(v) {}

    GAME_INLINE operator GameValue() const { return GameValue(m_value); }
    GAME_INLINE const RValue* Raw() const { return m_value; }
    GAME_INLINE RValue* Argument() const { return const_cast<RValue*>(m_value); }
    GAME_INLINE uint32_t Kind() const { return RValue_GetKind(m_value); }
    GAME_INLINE bool ReadNumber(GameNumberRead& n) const
    {
        if (m_value->kind != VALUE_REAL)
            return false;
        n = GameNumberRead{m_value->real, m_value->flags};
        return true;
    }
    GAME_INLINE double Real() const { return RValue_Real(m_value); }
    GAME_INLINE int32_t Int() const { return RValue_ToInt32(m_value); }
    GAME_INLINE explicit operator bool() const { return static_cast<bool>(GameValue(m_value)); }
    GAME_INLINE GameTargetVariable operator[](const VariableSlotRecord& slot) const
    {
        return GameTargetVariable(m_value, slot);
    }

private:
    const RValue* m_value;
};

// The direct-call form of a few runtime functions (TSL_InstanceDestroy).
using GameDirectFunction = void (*)(ZqObjectBase* self, ZqObjectBase* other, int argc, RValue** args);

class GameFunction
{
public:
    // Script form; the function's static struct is fetched at entry.
    GAME_INLINE GameFunction(int32_t code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc,
                             RValue** argv)
        : self(self), other(other), m_frame(g_CodeSlots[code].name, self), m_code(code), m_result(result),
          m_argc(argv != nullptr ? argc : 0), m_argv(argv)
    {
        if (RValue_KindOwnsReference(result->kind))
            GameValue_Drop(result);
        *result = GameValue_Undefined();
        m_statics = GameCall_Statics(code);
    }
    // Event form.
    GameFunction(int32_t code, ZqObjectBase* self, ZqObjectBase* other);
    GameFunction(const GameFunction&) = delete;
    GameFunction& operator=(const GameFunction&) = delete;

    // Stored before each statement; error reports print it.
    GAME_INLINE void Line(int32_t line) { m_frame.SetLine(line); }

    // Argument i, undefined when the caller passed fewer.
    GAME_INLINE GameArgument Arg(int i) const
    {
        return GameArgument(i < m_argc ? m_argv[i] : GameCall_UndefinedValue());
    }
    // Argument i with its declaration's default, which replaces a missing
    // argument and one equal to undefined (the runtime's equality).
    GameValue ArgOr(int i, const GameValue& fallback) const
    {
        GameValue v = Arg(i);
        return v == GameValue() ? fallback : v;
    }
    GAME_INLINE int ArgCount() const { return m_argc; }
    // return v; falling off the end returns undefined.
    // A value made for the return (a call's result) moves into the result.
    GAME_INLINE RValue* Return(GameValue&& v)
    {
        v.MoveTo(m_result);
        return m_result;
    }
    GAME_INLINE RValue* Return(const GameValue& v)
    {
        GameValue::Assign(m_result, *v.Raw());
        return m_result;
    }
    GAME_INLINE RValue* Return() { return m_result; }

    // A builtin through its slot.
    template <typename... A> GAME_INLINE GameValue Call(const FunctionSlotRecord& builtin, const A&... args)
    {
        GameValue result;
        CallBuiltinByIndex(self, other, result.Raw(), Count<A...>, builtin.id,
                           Arguments<A...>(AsValue(args)...).pointers);
        return result;
    }
    // A native script function, as the game's functions call each other.
    template <typename... A> GAME_INLINE GameValue Script(TSLScriptFunction script, const A&... args)
    {
        GameValue result;
        script(self, other, result.Raw(), Count<A...>, Arguments<A...>(AsValue(args)...).pointers);
        return result;
    }
    // A method (or a number naming a builtin or script) held in a variable
    // or a map: self is the function's self, unless the method is bound.
    template <typename... A> GAME_INLINE GameValue CallValue(const GameValue& callee, const A&... args)
    {
        return CallMethod(self, callee, Count<A...>, Arguments<A...>(AsValue(args)...).pointers);
    }
    // target.member(args): self is the target when it is a struct or an
    // instance, else null (a bound method keeps its own self).
    template <typename... A>
    GAME_INLINE GameValue CallMember(const GameValue& target, const VariableSlotRecord& member, const A&... args)
    {
        return CallMethod(MemberSelf(target), target[member], Count<A...>, Arguments<A...>(AsValue(args)...).pointers);
    }
    // A runtime function of the direct-call form (self, other, argc, argv).
    template <typename... A> GAME_INLINE void Direct(GameDirectFunction function, const A&... args)
    {
        function(self, other, Count<A...>, Arguments<A...>(AsValue(args)...).pointers);
    }

    // [a, b, ...]: through the runtime's array-literal builtin, as the
    // writing statement.
    template <typename... A> GAME_INLINE GameValue Array(const A&... items)
    {
        return NewArray(Count<A...>, Arguments<A...>(AsValue(items)...).pointers);
    }
    // {name: value, ...}: the literal's constructor is the code entry at
    // constructorCode, kept in the function's static struct under its name
    // (___struct___N) and run by the runtime's struct-literal builtin with
    // the members as its arguments.
    template <size_t N>
    GameValue Struct(const VariableSlotRecord& constructorName, int32_t constructorCode,
                     const GameMember (&members)[N])
    {
        RValue ids[N];
        RValue* argv[1 + 2 * N];
        for (size_t i = 0; i < N; ++i) {
            ids[i].flags = 0;
            RValue_FromReal(&ids[i], members[i].name.id);
            argv[1 + 2 * i] = &ids[i];
            argv[2 + 2 * i] = members[i].value.Argument();
        }
        return NewStruct(constructorName, constructorCode, static_cast<int>(1 + 2 * N), argv);
    }
    GameValue Struct(const VariableSlotRecord& constructorName, int32_t constructorCode);
    // The same literals with their items known only at run time (tables
    // built from row data).
    GameValue Array(std::span<const double> items);
    GameValue Struct(const VariableSlotRecord& constructorName, int32_t constructorCode,
                     std::span<const GameMember> members);
    // A method of the code entry at code, bound to self (the methods a
    // character's user event makes).
    GameValue Method(int32_t code);

    // The function's static struct (events that build struct literals fetch
    // it at their first one).
    ZqObjectBase* Statics();

    ZqObjectBase* self;
    ZqObjectBase* other;
    // me[slot]: the variables of self.
    const GameSelf me{self};

private:
    // A call's arguments: each converted to a value where it is not one (the
    // converted values live until the end of the calling statement), then
    // the count and the pointers.
    GAME_INLINE static const GameValue& AsValue(const GameValue& v) { return v; }
    GAME_INLINE static const GameArgument& AsValue(const GameArgument& v) { return v; }
    template <typename... A> static constexpr int Count = static_cast<int>(sizeof...(A));
    template <typename... A> using Arguments = GameArguments<sizeof...(A)>;

    GameValue CallMethod(ZqObjectBase* methodSelf, const GameValue& callee, int argc, RValue** argv);
    GameValue NewArray(int argc, RValue** argv);
    // argv[0] is left for the constructor.
    GameValue NewStruct(const VariableSlotRecord& constructorName, int32_t constructorCode, int argc, RValue** argv);
    static ZqObjectBase* MemberSelf(const GameValue& target);

    TranslatedFrame m_frame;
    int32_t m_code;
    RValue* m_result;
    int m_argc;
    RValue** m_argv;
    ZqObjectBase* m_statics = nullptr;
};
