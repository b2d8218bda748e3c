// Results of the resource builtins: numbers (bools as 0 and 1) and texts,
// written over whatever the result held, and queries of assets that may be
// missing.
#pragma once

#include "runtime/code/RValue.h"

inline void Result_SetReal(RValue& result, double value)
{
    RValue_Destroy(&result);
    RValue_FromReal(&result, value);
}

inline void Result_SetBool(RValue& result, bool value)
{
    Result_SetReal(result, value ? 1.0 : 0.0);
}

inline void Result_SetText(RValue& result, const char* text)
{
    RValue_Destroy(&result);
    RValue_InitString(&result, text);
}

// result := the query's number for an asset that exists, else missing.
template <typename Asset, typename Query>
void Result_SetQuery(RValue& result, const Asset* asset, double missing, Query query)
{
    Result_SetReal(result, asset != nullptr ? static_cast<double>(query(*asset)) : missing);
}
