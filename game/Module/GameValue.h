// A value of the game's script that owns what it holds: numbers, booleans,
// strings, arrays, structs and methods. Arithmetic, comparison and truth are
// the runtime's own value operators, so game code gets the script's kind
// rules, the comparison epsilon and the runtime's error texts (reported on
// the running statement's line). Numbers take the operators' inline paths.
//
// The runtime's general forms take addresses: they get copies of the value,
// so that the value itself never has its address taken and a statement's
// temporaries live in registers. Values cross out-of-line calls through
// memory, written and read field by field (a value passed in registers is
// put together in memory from pieces narrower than its loads, which the
// processor cannot forward).
#pragma once

#include "game/Module/GameString.h"
#include "runtime/code/RValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ValueOperators.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

struct VariableSlotRecord;
class GameTargetVariable;

// The layer's wrappers are a few instructions each and a statement is many
// of them: they are always inlined.
#define GAME_INLINE [[gnu::always_inline]] inline

// The runtime's general form on copies of its operands.
template <typename R> GAME_INLINE R GameValue_OnCopy(R (*general)(const RValue*), RValue v)
{
    return general(&v);
}
template <typename R> GAME_INLINE R GameValue_OnCopy(R (*general)(const RValue*, const RValue*), RValue a, RValue b)
{
    return general(&a, &b);
}
// Undefined, as result storage of the runtime's calls.
GAME_INLINE RValue GameValue_Undefined()
{
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    return v;
}
// Out of line, for values that own a reference (a string, an array or an
// object): the reference a copy of *v holds is taken or given up.
void GameValue_TakeReference(const RValue* v);
void GameValue_Drop(const RValue* v);

// A number read from an operand without a call: its value and its flags.
struct GameNumberRead
{
    double value;
    uint32_t flags;
};

class GameValue
{
public:
    GAME_INLINE GameValue() : m_value(GameValue_Undefined()) {}
    GAME_INLINE GameValue(double d)
    {
        m_value.flags = 0;
        RValue_FromReal(&m_value, d);
    }
    GAME_INLINE GameValue(int32_t i) : GameValue(static_cast<double>(i)) {}
    // The boolean kind, as the script's true and false.
    GAME_INLINE GameValue(bool b)
    {
        m_value.flags = 0;
        RValue_FromBool(&m_value, b);
    }
    GAME_INLINE GameValue(const GameString& text) : GameValue(&text.Value()) {}
    // A copy of a runtime value (a string or array gains a reference).
    GAME_INLINE explicit GameValue(const RValue* v) { Copy(v); }
    // Pointers are no values: without this they would become booleans.
    GameValue(const void*) = delete;

    GAME_INLINE GameValue(const GameValue& v) { Copy(&v.m_value); }
    GAME_INLINE GameValue(GameValue&& v) noexcept : m_value(v.m_value) { RValue_InitUnset(&v.m_value); }
    // Takes over what v holds (the result of a runtime call).
    GAME_INLINE static GameValue Adopt(const RValue& v)
    {
        GameValue r;
        r.m_value.v64 = v.v64;
        r.m_value.flags = v.flags;
        r.m_value.kind = v.kind;
        return r;
    }

    GAME_INLINE GameValue& operator=(const GameValue& v)
    {
        if (this != &v)
            Assign(&m_value, v.m_value);
        return *this;
    }
    // *target (a live value, not this one) := what this value holds; this
    // value is left unset. The caller reads the fields soon, each from the
    // store of the same place: the kind is stored on its own (volatile, so
    // that the compiler does not merge it with the flags).
    GAME_INLINE void MoveTo(RValue* target)
    {
        if (RValue_KindOwnsReference(target->kind))
            GameValue_Drop(target);
        target->v64 = m_value.v64;
        target->flags = m_value.flags;
        *static_cast<volatile uint32_t*>(&target->kind) = m_value.kind;
        RValue_InitUnset(&m_value);
    }
    GAME_INLINE GameValue& operator=(GameValue&& v) noexcept
    {
        if (this != &v) {
            Drop();
            m_value = v.m_value;
            RValue_InitUnset(&v.m_value);
        }
        return *this;
    }
    GAME_INLINE ~GameValue() { Drop(); }

    // target := source, with the runtime's assignment (target is a live
    // value, not this one's).
    GAME_INLINE static void Assign(RValue* target, const RValue& source)
    {
        if (RValue_BothNumbers(target, &source)) {
            target->real = source.real;
            target->flags = source.flags;
        } else if (RValue_KindOwnsReference(target->kind) || RValue_KindOwnsReference(source.kind)) {
            RValue work = *target;
            const RValue from = source;
            RValue_AssignGeneral(&work, &from);
            *target = work;
        } else {
            // Field by field, as the runtime's assignment: a value just
            // written field by field is read back without waiting for the
            // stores to merge.
            target->v64 = source.v64;
            target->flags = source.flags;
            target->kind = source.kind;
        }
    }

    // The runtime value, for the runtime's calls.
    GAME_INLINE RValue* Raw() { return &m_value; }
    GAME_INLINE const RValue* Raw() const { return &m_value; }
    // Argument lists of the runtime's calls take pointers to mutable values;
    // the calls do not change their arguments.
    GAME_INLINE RValue* Argument() const { return const_cast<RValue*>(&m_value); }
    GAME_INLINE uint32_t Kind() const { return RValue_GetKind(&m_value); }
    // True, with the number, for a number.
    GAME_INLINE bool ReadNumber(GameNumberRead& n) const
    {
        if (m_value.kind != VALUE_REAL)
            return false;
        n = GameNumberRead{m_value.real, m_value.flags};
        return true;
    }

    // Conversions with the runtime's rules and errors.
    GAME_INLINE double Real() const
    {
        return m_value.kind == VALUE_REAL ? m_value.real : GameValue_OnCopy(RValue_ToReal, m_value);
    }
    GAME_INLINE int32_t Int() const { return GameValue_OnCopy(RValue_ToInt32, m_value); }
    // Truth: numbers and booleans above 0.5, else the runtime's conversion
    // with its errors. The values tested are mostly calls' results, which
    // live in memory: the conversion reads this one where it is.
    GAME_INLINE explicit operator bool() const
    {
        return m_value.kind == VALUE_REAL || m_value.kind == VALUE_BOOL ? m_value.real > 0.5 : RValue_ToBool(&m_value);
    }

    // Element i of an array value; a value that is no array, or an index out
    // of its range, is the runtime's error.
    GameValue operator[](const GameValue& index) const;
    // A variable of the struct or instance this value names (an instance id,
    // an object index, a struct or an instance), read or written.
    GameTargetVariable operator[](const VariableSlotRecord& slot) const;

    GAME_INLINE GameValue& operator+=(const GameValue& v)
    {
        if (RValue_BothNumbers(&m_value, &v.m_value))
            m_value.real += v.m_value.real;
        else
            InPlace(RValue_AddAssignGeneral, v);
        return *this;
    }
    GAME_INLINE GameValue& operator-=(const GameValue& v)
    {
        if (RValue_BothNumbers(&m_value, &v.m_value))
            m_value.real -= v.m_value.real;
        else
            InPlace(RValue_SubAssignGeneral, v);
        return *this;
    }
    GAME_INLINE GameValue& operator*=(const GameValue& v)
    {
        if (RValue_BothNumbers(&m_value, &v.m_value))
            m_value.real *= v.m_value.real;
        else
            InPlace(RValue_MulAssignGeneral, v);
        return *this;
    }
    GAME_INLINE GameValue& operator/=(const GameValue& v)
    {
        if (RValue_BothNumbers(&m_value, &v.m_value))
            m_value.real /= v.m_value.real;
        else
            InPlace(RValue_DivAssignGeneral, v);
        return *this;
    }
    GAME_INLINE GameValue& operator%=(const GameValue& v)
    {
        InPlace(RValue_ModAssign, v);
        return *this;
    }

    // A number computed by the operators' inline paths.
    GAME_INLINE static GameValue Number(uint32_t flags, double d)
    {
        GameValue v;
        v.m_value = ValueFastPath::Number(flags, d);
        return v;
    }

private:
    GAME_INLINE void Drop()
    {
        if (RValue_KindOwnsReference(m_value.kind)) {
            const RValue held = m_value;
            GameValue_Drop(&held);
        }
    }
    // Values without a reference are plain copies; a string's count is
    // raised inline.
    GAME_INLINE void Copy(const RValue* v)
    {
        m_value = *v;
        if (!RValue_KindOwnsReference(m_value.kind))
            return;
        if (RValue_GetKind(&m_value) == VALUE_STRING) {
            if (m_value.pRefString != nullptr)
                RefString_AddRef(m_value.pRefString);
        } else {
            const RValue held = m_value;
            GameValue_TakeReference(&held);
        }
    }
    // The runtime's in-place general form on copies, stored back.
    GAME_INLINE void InPlace(RValue* (*general)(RValue*, const RValue*), const GameValue& v)
    {
        RValue work = m_value;
        const RValue right = v.m_value;
        general(&work, &right);
        m_value = work;
    }

    RValue m_value;
};

// What takes part in the layer's expressions: values, string constants, and
// the arguments and variables of game code, each of which says whether it
// holds a number it can give inline (ReadNumber). Number constants join
// them on either side.
template <typename N>
concept GameNumber = (std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) ||
                     (std::is_enum_v<N> && std::is_convertible_v<N, int32_t>);
template <typename T>
concept GameOperand = std::is_same_v<T, GameString> || requires(const T& v, GameNumberRead& n) {
    { v.ReadNumber(n) } -> std::same_as<bool>;
};
template <typename A, typename B>
concept GameOperands = (GameOperand<A> && (GameOperand<B> || GameNumber<B>)) || (GameNumber<A> && GameOperand<B>);

template <GameOperand T> GAME_INLINE bool GameValue_ReadNumber(const T& v, GameNumberRead& n)
{
    if constexpr (std::is_same_v<T, GameString>)
        return false;
    else
        return v.ReadNumber(n);
}
// A constant is a fresh number without flags.
template <GameNumber N> GAME_INLINE bool GameValue_ReadNumber(N v, GameNumberRead& n)
{
    n = GameNumberRead{static_cast<double>(v), 0};
    return true;
}

// An operand as a value: a value itself, else its read or conversion.
GAME_INLINE const GameValue& GameValue_Of(const GameValue& v) { return v; }
template <GameOperand T>
    requires(!std::is_same_v<T, GameValue>)
GAME_INLINE GameValue GameValue_Of(const T& v)
{
    return GameValue(v);
}
template <GameNumber N> GAME_INLINE GameValue GameValue_Of(N v) { return GameValue(static_cast<double>(v)); }
GAME_INLINE GameValue GameValue_Of(const RValue& v) { return GameValue(&v); }

// How an operand reaches an operator's general path out of line. A value
// passes as its runtime value, borrowed (it lives until its statement ends),
// and a constant or an argument by value, so that the inline path keeps them
// where they are (registers, mostly) and makes no copy in memory. A variable
// passes by reference: the general path reads it, the left operand first.
template <typename T>
using GameValue_Passed = std::conditional_t<std::is_same_v<T, GameValue>, RValue,
                                            std::conditional_t<std::is_trivially_copyable_v<T>, T, const T&>>;
template <typename T> GAME_INLINE GameValue_Passed<T> GameValue_Pass(const T& v)
{
    if constexpr (std::is_same_v<T, GameValue>)
        return *v.Raw();
    else
        return v;
}

// The operators on two values; an operand that is no number takes the
// runtime's general form.
GAME_INLINE GameValue operator+(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real + b.Raw()->real);
    return GameValue::Adopt(GameValue_OnCopy(RValue_AddGeneral, *a.Raw(), *b.Raw()));
}
GAME_INLINE GameValue operator-(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real - b.Raw()->real);
    return GameValue::Adopt(GameValue_OnCopy(RValue_SubGeneral, *a.Raw(), *b.Raw()));
}
GAME_INLINE GameValue operator*(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real * b.Raw()->real);
    return GameValue::Adopt(GameValue_OnCopy(RValue_MulGeneral, *a.Raw(), *b.Raw()));
}
GAME_INLINE GameValue operator/(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real / b.Raw()->real);
    GameValue r(a);
    r /= b;
    return r;
}
// The value remainder: for numbers the floating-point remainder, whose sign
// follows the left operand; 0 on the right is the runtime's error.
GAME_INLINE GameValue operator%(const GameValue& a, const GameValue& b)
{
    GameValue r(a);
    r %= b;
    return r;
}

// The same on any operands: numbers read inline on both sides make a number
// inline, without a value of their own; else both operands become values,
// the left first, and the operator on values runs out of line.
template <typename Operation, typename A, typename B>
[[gnu::noinline]] GameValue GameValue_Operate(GameValue_Passed<A> a, GameValue_Passed<B> b)
{
    const GameValue& left = GameValue_Of(a);
    const GameValue& right = GameValue_Of(b);
    return Operation{}(left, right);
}
template <typename A, typename B>
    requires GameOperands<A, B>
GAME_INLINE GameValue operator+(const A& a, const B& b)
{
    GameNumberRead x, y;
    if (GameValue_ReadNumber(a, x) && GameValue_ReadNumber(b, y))
        return GameValue::Number(x.flags, x.value + y.value);
    return GameValue_Operate<std::plus<>, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}
template <typename A, typename B>
    requires GameOperands<A, B>
GAME_INLINE GameValue operator-(const A& a, const B& b)
{
    GameNumberRead x, y;
    if (GameValue_ReadNumber(a, x) && GameValue_ReadNumber(b, y))
        return GameValue::Number(x.flags, x.value - y.value);
    return GameValue_Operate<std::minus<>, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}
template <typename A, typename B>
    requires GameOperands<A, B>
GAME_INLINE GameValue operator*(const A& a, const B& b)
{
    GameNumberRead x, y;
    if (GameValue_ReadNumber(a, x) && GameValue_ReadNumber(b, y))
        return GameValue::Number(x.flags, x.value * y.value);
    return GameValue_Operate<std::multiplies<>, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}
template <typename A, typename B>
    requires GameOperands<A, B>
GAME_INLINE GameValue operator/(const A& a, const B& b)
{
    GameNumberRead x, y;
    if (GameValue_ReadNumber(a, x) && GameValue_ReadNumber(b, y))
        return GameValue::Number(x.flags, x.value / y.value);
    return GameValue_Operate<std::divides<>, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}
template <typename A, typename B>
    requires GameOperands<A, B>
GAME_INLINE GameValue operator%(const A& a, const B& b)
{
    return GameValue_Operate<std::modulus<>, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}

// Negation is 0 minus the operand, a fresh number without flags.
[[gnu::noinline]] GameValue GameValue_Negate(RValue operand);
template <GameOperand A> GAME_INLINE GameValue operator-(const A& a)
{
    GameNumberRead x;
    if (GameValue_ReadNumber(a, x))
        return GameValue::Number(0, 0.0 - x.value);
    return GameValue_Negate(*GameValue_Of(a).Raw());
}

// Comparisons with the runtime's epsilon: equality mode for == and !=,
// ordering mode for the others, where values that cannot be ordered make
// every relation false. Numbers are decided inline by the runtime's rule on
// their difference, the rest by the runtime's comparison, out of line, on
// both operands as values (a constant as a number).
template <bool (*General)(const RValue*, const RValue*), typename A, typename B>
[[gnu::noinline]] bool GameValue_CompareGeneral(GameValue_Passed<A> a, GameValue_Passed<B> b)
{
    const GameValue& left = GameValue_Of(a);
    const GameValue& right = GameValue_Of(b);
    return GameValue_OnCopy(General, *left.Raw(), *right.Raw());
}
template <bool (*Relation)(double, double), bool (*General)(const RValue*, const RValue*), typename A, typename B>
GAME_INLINE bool GameValue_Compare(const A& a, const B& b)
{
    GameNumberRead x, y;
    if (GameValue_ReadNumber(a, x) && GameValue_ReadNumber(b, y)) {
        const double d = x.value - y.value;
        if (!std::isnan(d))
            return Relation(d, Math_Epsilon);
    }
    return GameValue_CompareGeneral<General, A, B>(GameValue_Pass(a), GameValue_Pass(b));
}
// An operand on the left, a value or a constant on the right.
template <typename A, typename B>
concept GameCompared = GameOperand<A> && (GameOperand<B> || GameNumber<B>);
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator==(const A& a, const B& b)
{
    return GameValue_Compare<NumberCompare::Equal, RValue_EqualGeneral>(a, b);
}
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator!=(const A& a, const B& b)
{
    return !GameValue_Compare<NumberCompare::Equal, RValue_EqualGeneral>(a, b);
}
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator<(const A& a, const B& b)
{
    return GameValue_Compare<NumberCompare::Less, RValue_LessGeneral>(a, b);
}
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator<=(const A& a, const B& b)
{
    return GameValue_Compare<NumberCompare::NotGreater, RValue_LessEqualGeneral>(a, b);
}
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator>(const A& a, const B& b)
{
    return GameValue_Compare<NumberCompare::Greater, RValue_GreaterGeneral>(a, b);
}
template <typename A, typename B>
    requires GameCompared<A, B>
GAME_INLINE bool operator>=(const A& a, const B& b)
{
    return GameValue_Compare<NumberCompare::NotLess, RValue_GreaterEqualGeneral>(a, b);
}
// A constant on the left compares as the mirrored relation.
template <GameNumber N, GameOperand B> GAME_INLINE bool operator==(N a, const B& b) { return b == a; }
template <GameNumber N, GameOperand B> GAME_INLINE bool operator!=(N a, const B& b) { return b != a; }
template <GameNumber N, GameOperand B> GAME_INLINE bool operator<(N a, const B& b) { return b > a; }
template <GameNumber N, GameOperand B> GAME_INLINE bool operator<=(N a, const B& b) { return b >= a; }
template <GameNumber N, GameOperand B> GAME_INLINE bool operator>(N a, const B& b) { return b < a; }
template <GameNumber N, GameOperand B> GAME_INLINE bool operator>=(N a, const B& b) { return b <= a; }

// An operand's number with the runtime's conversion, inline for a number.
template <typename A> GAME_INLINE double GameValue_Real(const A& a)
{
    GameNumberRead x;
    return GameValue_ReadNumber(a, x) ? x.value : GameValue_Of(a).Real();
}

// The argument pointers that the runtime's calls take, made within the
// calling statement, so that values converted for the call live until it
// returns:
//   CallBuiltinByIndex(..., 2, id, GameArguments<2>(a, b).pointers)
template <size_t Count> struct GameArguments
{
    template <typename... V> GAME_INLINE explicit GameArguments(const V&... values) : pointers{values.Argument()..., nullptr} {}
    RValue* pointers[Count + 1];
};

