/*
 * Converts a script value to a real, bool, 64-bit integer or pointer value for the caller.
 */
#include "library/function/Type_Conversion.h"

#include "runtime/Code/ValueConversion.h"

LIBRARY_BUILTIN(F_Real)
{
    RValue_FromReal(&result, RValue_GetKind(&args[0]) == VALUE_REAL ? args[0].real : RValue_ToReal(&args[0]));
}

LIBRARY_BUILTIN(F_Bool) { RValue_FromBool(&result, RValue_ToBool(&args[0])); }

LIBRARY_BUILTIN(F_Int64)
{
    // The argument is converted before the result is released, so the value survives even if both
    // are the same RValue.
    const int64_t value = RValue_ToInt64(&args[0]);
    RValue_Destroy(&result);
    result.flags = 0;
    result.v64 = value;
    result.kind = VALUE_INT64;
}

LIBRARY_BUILTIN(F_Ptr)
{
    const int64_t value = RValue_ToPointer(&args[0]);
    RValue_Destroy(&result);
    result.flags = 0;
    result.v64 = value;
    result.kind = VALUE_PTR;
}
