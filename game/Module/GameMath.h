// The direct-call forms of the maths builtins that game code calls as plain
// functions (Math_Abs, Math_Sign, Math_Max, Math_Min), on game values:
//   GameValue d = Math_Sign(me[g_var_xspd]) * Math_Max(Math_Abs(me[g_var_xspd]), 1);
#pragma once

#include "game/Module/GameValue.h"
#include "library/builtins/Math_Aggregate.h"
#include "library/builtins/Math_Elementary.h"

#include <type_traits>

template <GameOperand A> GAME_INLINE GameValue Math_Abs(const A& v)
{
    return Math_Abs(GameValue_Real(v));
}

template <GameOperand A> GAME_INLINE GameValue Math_Sign(const A& v)
{
    return Math_Sign(GameValue_Real(v));
}

// The largest or smallest argument itself (a numeric string stays a string).
template <typename... A>
    requires(std::is_convertible_v<const A&, GameValue> && ...)
GAME_INLINE GameValue Math_Max(const A&... values)
{
    GameValue result;
    Math_Max(*result.Raw(), static_cast<int>(sizeof...(A)),
             GameArguments<sizeof...(A)>(static_cast<const GameValue&>(values)...).pointers);
    return result;
}

template <typename... A>
    requires(std::is_convertible_v<const A&, GameValue> && ...)
GAME_INLINE GameValue Math_Min(const A&... values)
{
    GameValue result;
    Math_Min(*result.Raw(), static_cast<int>(sizeof...(A)),
             GameArguments<sizeof...(A)>(static_cast<const GameValue&>(values)...).pointers);
    return result;
}
