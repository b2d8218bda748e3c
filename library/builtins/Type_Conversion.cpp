/*
 * Converts argument 0 to the kind each builtin is named for and stores it in result, with
 * SetPayload writing the kinds that are plain 64-bit payloads.
 */
#include "library/builtins/Type_Conversion.h"

#include "runtime/code/ValueConversion.h"

namespace
{
// The caller has already converted the payload, so the old result is released only after its
// argument was read.
void SetPayload(RValue& result, uint32_t kind, int64_t payload)
{
    RValue_Destroy(&result);
    result.flags = 0;
    result.v64 = payload;
    result.kind = kind;
}
} // namespace

LIBRARY_BUILTIN(F_Real)
{
    RValue_FromReal(&result, RValue_GetKind(&args[0]) == VALUE_REAL ? args[0].real : RValue_ToReal(&args[0]));
}

LIBRARY_BUILTIN(F_Bool) { RValue_FromBool(&result, RValue_ToBool(&args[0])); }

LIBRARY_BUILTIN(F_Int64) { SetPayload(result, VALUE_INT64, RValue_ToInt64(&args[0])); }

LIBRARY_BUILTIN(F_Ptr) { SetPayload(result, VALUE_PTR, RValue_ToPointer(&args[0])); }
