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

struct VariableSlotRecord;
class GameVariable;

class GameValue
{
public:
    GameValue()
    {
        m_value.v64 = 0;
        m_value.flags = 0;
        m_value.kind = VALUE_UNDEFINED;
    }
    GameValue(double d)
    {
        m_value.flags = 0;
        RValue_FromReal(&m_value, d);
    }
    GameValue(int32_t i) : GameValue(static_cast<double>(i)) {}
    // The boolean kind, as the script's true and false.
    GameValue(bool b)
    {
        m_value.flags = 0;
        RValue_FromBool(&m_value, b);
    }
    GameValue(const GameString& text) : GameValue(&text.Value()) {}
    // A copy of a runtime value (a string or array gains a reference).
    explicit GameValue(const RValue* v) { RValue_CopyConstruct(&m_value, v); }
    // Pointers are no values: without this they would become booleans.
    GameValue(const void*) = delete;

    GameValue(const GameValue& v) { RValue_CopyConstruct(&m_value, &v.m_value); }
    GameValue(GameValue&& v) noexcept : m_value(v.m_value) { RValue_InitUnset(&v.m_value); }
    GameValue& operator=(const GameValue& v)
    {
        RValue_Assign(&m_value, &v.m_value);
        return *this;
    }
    GameValue& operator=(GameValue&& v) noexcept
    {
        if (this != &v) {
            RValue_Destroy(&m_value);
            m_value = v.m_value;
            RValue_InitUnset(&v.m_value);
        }
        return *this;
    }
    ~GameValue() { RValue_Destroy(&m_value); }

    // The runtime value, for the runtime's calls.
    RValue* Raw() { return &m_value; }
    const RValue* Raw() const { return &m_value; }
    // Argument lists of the runtime's calls take pointers to mutable values;
    // the calls do not change their arguments.
    RValue* Argument() const { return const_cast<RValue*>(&m_value); }
    uint32_t Kind() const { return RValue_GetKind(&m_value); }

    // Conversions with the runtime's rules and errors.
    double Real() const { return RValue_Real(&m_value); }
    int32_t Int() const { return RValue_ToInt32(&m_value); }
    // Truth: numbers above 0.5, the boolean kind, and the runtime's errors.
    explicit operator bool() const { return RValue_ToBool(&m_value); }

    // Element i of an array value; a value that is no array, or an index out
    // of its range, is the runtime's error.
    GameValue operator[](const GameValue& index) const;
    // A variable of the struct or instance this value names (an instance id,
    // an object index, a struct or an instance), read or written.
    GameVariable operator[](const VariableSlotRecord& slot) const;

    GameValue& operator+=(const GameValue& v)
    {
        RValue_AddAssign(&m_value, &v.m_value);
        return *this;
    }
    GameValue& operator-=(const GameValue& v)
    {
        RValue_SubAssign(&m_value, &v.m_value);
        return *this;
    }
    GameValue& operator*=(const GameValue& v)
    {
        RValue_MulAssign(&m_value, &v.m_value);
        return *this;
    }
    GameValue& operator/=(const GameValue& v)
    {
        RValue_DivAssign(&m_value, &v.m_value);
        return *this;
    }
    GameValue& operator%=(const GameValue& v)
    {
        RValue_ModAssign(&m_value, &v.m_value);
        return *this;
    }

private:
    RValue m_value;
};

// The operators are free functions, so that variables read on either side
// (GameVariable and the like) convert to values.
inline GameValue operator+(const GameValue& a, const GameValue& b)
{
    GameValue r;
    RValue_Add(r.Raw(), a.Raw(), b.Raw());
    return r;
}
inline GameValue operator-(const GameValue& a, const GameValue& b)
{
    GameValue r;
    RValue_Sub(r.Raw(), a.Raw(), b.Raw());
    return r;
}
inline GameValue operator*(const GameValue& a, const GameValue& b)
{
    GameValue r;
    RValue_Mul(r.Raw(), a.Raw(), b.Raw());
    return r;
}
inline GameValue operator/(const GameValue& a, const GameValue& b)
{
    GameValue r(a);
    RValue_DivAssign(r.Raw(), b.Raw());
    return r;
}
// The value remainder: for numbers the floating-point remainder, whose sign
// follows the left operand; 0 on the right is the runtime's error.
inline GameValue operator%(const GameValue& a, const GameValue& b)
{
    GameValue r(a);
    RValue_ModAssign(r.Raw(), b.Raw());
    return r;
}
inline GameValue operator-(const GameValue& a)
{
    GameValue r;
    RValue_RealSub(r.Raw(), 0.0, a.Raw());
    return r;
}

// Comparisons with the runtime's epsilon: equality mode for == and !=,
// ordering mode for the others, where values that cannot be ordered make
// every relation false.
inline bool operator==(const GameValue& a, const GameValue& b) { return RValue_Equal(a.Raw(), b.Raw()); }
inline bool operator!=(const GameValue& a, const GameValue& b) { return !RValue_Equal(a.Raw(), b.Raw()); }
inline bool operator<(const GameValue& a, const GameValue& b) { return RValue_Less(a.Raw(), b.Raw()); }
inline bool operator<=(const GameValue& a, const GameValue& b) { return RValue_LessEqual(a.Raw(), b.Raw()); }
inline bool operator>(const GameValue& a, const GameValue& b) { return RValue_Greater(a.Raw(), b.Raw()); }
inline bool operator>=(const GameValue& a, const GameValue& b) { return RValue_GreaterEqual(a.Raw(), b.Raw()); }

// The argument pointers that the runtime's calls take, made within the
// calling statement, so that values converted for the call live until it
// returns:
//   CallBuiltinByIndex(..., 2, id, GameArguments<2>(a, b).pointers)
template <size_t Count> struct GameArguments
{
    template <typename... V> explicit GameArguments(const V&... values) : pointers{values.Argument()..., nullptr} {}
    RValue* pointers[Count + 1];
};
