// A value of the game's script that owns what it holds: numbers, booleans,
// strings, arrays, structs and methods. Arithmetic, comparison and truth are
// the runtime's own value operators, so game code gets the script's kind
// rules, the comparison epsilon and the runtime's error texts (reported on
// the running statement's line). Numbers take the operators' inline paths.
#pragma once

#include "game/Module/GameString.h"
#include "runtime/Code/RValue.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Code/ValueOperators.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct VariableSlotRecord;
class GameTargetVariable;

// The layer's wrappers are a few instructions each and a statement is many
// of them: they are always inlined.
#define GAME_INLINE [[gnu::always_inline]] inline

class GameValue
{
public:
    GAME_INLINE GameValue()
    {
        m_value.v64 = 0;
        m_value.flags = 0;
        m_value.kind = VALUE_UNDEFINED;
    }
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
    GAME_INLINE GameValue& operator=(const GameValue& v)
    {
        RValue_Assign(&m_value, &v.m_value);
        return *this;
    }
    GAME_INLINE GameValue& operator=(GameValue&& v) noexcept
    {
        if (this != &v) {
            RValue_Destroy(&m_value);
            m_value = v.m_value;
            RValue_InitUnset(&v.m_value);
        }
        return *this;
    }
    GAME_INLINE ~GameValue()
    {
        if (RValue_KindOwnsReference(m_value.kind))
            RValue_Destroy(&m_value);
    }

    // The runtime value, for the runtime's calls.
    GAME_INLINE RValue* Raw() { return &m_value; }
    GAME_INLINE const RValue* Raw() const { return &m_value; }
    // Argument lists of the runtime's calls take pointers to mutable values;
    // the calls do not change their arguments.
    GAME_INLINE RValue* Argument() const { return const_cast<RValue*>(&m_value); }
    GAME_INLINE uint32_t Kind() const { return RValue_GetKind(&m_value); }

    // Conversions with the runtime's rules and errors.
    GAME_INLINE double Real() const { return RValue_Real(&m_value); }
    GAME_INLINE int32_t Int() const { return RValue_ToInt32(&m_value); }
    // Truth: numbers and booleans above 0.5, else the runtime's conversion
    // with its errors.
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
        RValue_AddAssign(&m_value, &v.m_value);
        return *this;
    }
    GAME_INLINE GameValue& operator-=(const GameValue& v)
    {
        RValue_SubAssign(&m_value, &v.m_value);
        return *this;
    }
    GAME_INLINE GameValue& operator*=(const GameValue& v)
    {
        RValue_MulAssign(&m_value, &v.m_value);
        return *this;
    }
    GAME_INLINE GameValue& operator/=(const GameValue& v)
    {
        RValue_DivAssign(&m_value, &v.m_value);
        return *this;
    }
    GAME_INLINE GameValue& operator%=(const GameValue& v)
    {
        RValue_ModAssign(&m_value, &v.m_value);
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
    // Values without a reference are plain copies.
    GAME_INLINE void Copy(const RValue* v)
    {
        if (RValue_KindOwnsReference(v->kind))
            RValue_CopyConstruct(&m_value, v);
        else
            m_value = *v;
    }

    RValue m_value;
};

// The operators are free functions, so that variables read on either side
// (GameVariable and the like) convert to values.
GAME_INLINE GameValue operator+(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real + b.Raw()->real);
    GameValue r;
    RValue_Add(r.Raw(), a.Raw(), b.Raw());
    return r;
}
GAME_INLINE GameValue operator-(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real - b.Raw()->real);
    GameValue r;
    RValue_Sub(r.Raw(), a.Raw(), b.Raw());
    return r;
}
GAME_INLINE GameValue operator*(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real * b.Raw()->real);
    GameValue r;
    RValue_Mul(r.Raw(), a.Raw(), b.Raw());
    return r;
}
GAME_INLINE GameValue operator/(const GameValue& a, const GameValue& b)
{
    if (RValue_BothNumbers(a.Raw(), b.Raw()))
        return GameValue::Number(a.Raw()->flags, a.Raw()->real / b.Raw()->real);
    GameValue r(a);
    RValue_DivAssign(r.Raw(), b.Raw());
    return r;
}
// The value remainder: for numbers the floating-point remainder, whose sign
// follows the left operand; 0 on the right is the runtime's error.
GAME_INLINE GameValue operator%(const GameValue& a, const GameValue& b)
{
    GameValue r(a);
    RValue_ModAssign(r.Raw(), b.Raw());
    return r;
}
// A number constant on either side is no value of its own: a number on the
// other side takes the inline path straight away.
template <typename N>
concept GameNumber = std::is_arithmetic_v<N> && !std::is_same_v<N, bool>;

template <GameNumber N> GAME_INLINE GameValue operator+(const GameValue& a, N b)
{
    if (a.Raw()->kind == VALUE_REAL)
        return GameValue::Number(a.Raw()->flags, a.Raw()->real + static_cast<double>(b));
    return a + GameValue(static_cast<double>(b));
}
template <GameNumber N> GAME_INLINE GameValue operator-(const GameValue& a, N b)
{
    if (a.Raw()->kind == VALUE_REAL)
        return GameValue::Number(a.Raw()->flags, a.Raw()->real - static_cast<double>(b));
    return a - GameValue(static_cast<double>(b));
}
template <GameNumber N> GAME_INLINE GameValue operator*(const GameValue& a, N b)
{
    if (a.Raw()->kind == VALUE_REAL)
        return GameValue::Number(a.Raw()->flags, a.Raw()->real * static_cast<double>(b));
    return a * GameValue(static_cast<double>(b));
}
template <GameNumber N> GAME_INLINE GameValue operator/(const GameValue& a, N b)
{
    if (a.Raw()->kind == VALUE_REAL)
        return GameValue::Number(a.Raw()->flags, a.Raw()->real / static_cast<double>(b));
    return a / GameValue(static_cast<double>(b));
}
// A constant on the left is a fresh number without flags.
template <GameNumber N> GAME_INLINE GameValue operator+(N a, const GameValue& b)
{
    return GameValue(static_cast<double>(a)) + b;
}
template <GameNumber N> GAME_INLINE GameValue operator-(N a, const GameValue& b)
{
    return GameValue(static_cast<double>(a)) - b;
}
template <GameNumber N> GAME_INLINE GameValue operator*(N a, const GameValue& b)
{
    return GameValue(static_cast<double>(a)) * b;
}
template <GameNumber N> GAME_INLINE GameValue operator/(N a, const GameValue& b)
{
    return GameValue(static_cast<double>(a)) / b;
}

GAME_INLINE GameValue operator-(const GameValue& a)
{
    GameValue r;
    RValue_RealSub(r.Raw(), 0.0, a.Raw());
    return r;
}

// Comparisons with the runtime's epsilon: equality mode for == and !=,
// ordering mode for the others, where values that cannot be ordered make
// every relation false. Numbers are decided inline by the runtime's rule on
// their difference, the rest by the runtime's comparison.
template <bool (*Relation)(double, double)>
GAME_INLINE bool GameValue_Compare(const GameValue& a, const GameValue& b, bool (*general)(const RValue*, const RValue*))
{
    double d;
    if (NumberCompare::Difference(a.Raw(), b.Raw(), &d))
        return Relation(d, Math_Epsilon);
    return general(a.Raw(), b.Raw());
}
GAME_INLINE bool operator==(const GameValue& a, const GameValue& b)
{
    return GameValue_Compare<NumberCompare::Equal>(a, b, RValue_EqualGeneral);
}
GAME_INLINE bool operator!=(const GameValue& a, const GameValue& b)
{
    return !GameValue_Compare<NumberCompare::Equal>(a, b, RValue_EqualGeneral);
}
GAME_INLINE bool operator<(const GameValue& a, const GameValue& b)
{
    return GameValue_Compare<NumberCompare::Less>(a, b, RValue_LessGeneral);
}
GAME_INLINE bool operator<=(const GameValue& a, const GameValue& b)
{
    return GameValue_Compare<NumberCompare::NotGreater>(a, b, RValue_LessEqualGeneral);
}
GAME_INLINE bool operator>(const GameValue& a, const GameValue& b)
{
    return GameValue_Compare<NumberCompare::Greater>(a, b, RValue_GreaterGeneral);
}
GAME_INLINE bool operator>=(const GameValue& a, const GameValue& b)
{
    return GameValue_Compare<NumberCompare::NotLess>(a, b, RValue_GreaterEqualGeneral);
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

// Comparisons with a number constant: decided inline for a number value.
template <bool (*Relation)(double, double)>
GAME_INLINE bool GameValue_CompareNumber(const GameValue& a, double b, bool (*general)(const RValue*, const RValue*))
{
    double d;
    if (NumberCompare::Difference(a.Raw(), b, &d))
        return Relation(d, Math_Epsilon);
    const GameValue right(b);
    return general(a.Raw(), right.Raw());
}
template <GameNumber N> GAME_INLINE bool operator==(const GameValue& a, N b)
{
    return GameValue_CompareNumber<NumberCompare::Equal>(a, static_cast<double>(b), RValue_EqualGeneral);
}
template <GameNumber N> GAME_INLINE bool operator!=(const GameValue& a, N b)
{
    return !GameValue_CompareNumber<NumberCompare::Equal>(a, static_cast<double>(b), RValue_EqualGeneral);
}
template <GameNumber N> GAME_INLINE bool operator<(const GameValue& a, N b)
{
    return GameValue_CompareNumber<NumberCompare::Less>(a, static_cast<double>(b), RValue_LessGeneral);
}
template <GameNumber N> GAME_INLINE bool operator<=(const GameValue& a, N b)
{
    return GameValue_CompareNumber<NumberCompare::NotGreater>(a, static_cast<double>(b), RValue_LessEqualGeneral);
}
template <GameNumber N> GAME_INLINE bool operator>(const GameValue& a, N b)
{
    return GameValue_CompareNumber<NumberCompare::Greater>(a, static_cast<double>(b), RValue_GreaterGeneral);
}
template <GameNumber N> GAME_INLINE bool operator>=(const GameValue& a, N b)
{
    return GameValue_CompareNumber<NumberCompare::NotLess>(a, static_cast<double>(b), RValue_GreaterEqualGeneral);
}
template <GameNumber N> GAME_INLINE bool operator==(N a, const GameValue& b) { return b == a; }
template <GameNumber N> GAME_INLINE bool operator!=(N a, const GameValue& b) { return b != a; }
template <GameNumber N> GAME_INLINE bool operator<(N a, const GameValue& b) { return b > a; }
template <GameNumber N> GAME_INLINE bool operator<=(N a, const GameValue& b) { return b >= a; }
template <GameNumber N> GAME_INLINE bool operator>(N a, const GameValue& b) { return b < a; }
template <GameNumber N> GAME_INLINE bool operator>=(N a, const GameValue& b) { return b <= a; }
