#include "runtime/datastructures/Support_DsValue.h"

#include "base/support/Common.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueCompare.h"

double g_DsEpsilon = 0.00000001;

int DS_Compare(const RValue* left, const RValue* right) { return CompareRValues(left, right, g_DsEpsilon, false); }

namespace
{
// The number a numeric key stands for, so that 3, int32 3, int64 3 and (for 1)
// true hash alike. Kinds without a number (null, iterator) hash as 0 rather
// than raising a conversion error from inside a lookup.
double NumericPayload(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_BOOL:
        return v->real;
    case VALUE_INT32:
    case VALUE_REF:
        return v->v32;
    case VALUE_INT64:
        return static_cast<double>(v->v64);
    default:
        return 0.0;
    }
}
} // namespace

uint32_t DS_HashValue(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
        return Crc32_Buffer(&v->real, sizeof(double));
    case VALUE_STRING: return RefString_Hash(v->pRefString);
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
        return Crc32_Buffer(&v->v64, sizeof(int64_t));
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
        return 0;
    default:
    {
        const double d = NumericPayload(v);
        return Crc32_Buffer(&d, sizeof(double));
    }
    }
}
