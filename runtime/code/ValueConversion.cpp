/*
 * Converts a value of any kind to a bool, integer, real or pointer-sized integer, and also gives
 * it a hash and a kind name. Each conversion switches on the kind, reads the matching payload
 * field, and reports an error for kinds it cannot convert before returning a zero or false result.
 * Strings go through the parsers, with missing text reading as zero or false without a report.
 * Structs become a number first for the int32, int64 and real conversions, while bool and pointer
 * conversions use their address.
 */
#include "runtime/code/ValueConversion.h"

#include "runtime/code/JS_Conversion.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/RefString.h"
#include "base/console/ReportError.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/ZqObjectBase.h"
#include "base/support/Common.h"

#include <cstdlib>

namespace
{
// Both the string object and its text may be null, so callers test this before they touch m_pText.
bool HasText(const RValue* v) { return v->pRefString != nullptr && v->pRefString->m_pText != nullptr; }

int KindNumber(const RValue* v) { return static_cast<int>(RValue_GetKind(v)); }

// A struct converts through the script-object runtime's to-number
// conversion and the result is converted again.
template <typename T, typename Convert>
T ConvertStruct(const RValue* v, bool preferInt64, Convert convert)
{
    // The temporary starts as a valid unset value, is converted by the same function that was
    // asked for the struct, and is destroyed only after the result has been read from it.
    RValue number;
    number.flags = 0;
    RValue_InitUnset(&number);
    JS_ToNumber(&number, v, preferInt64);
    const T result = convert(&number);
    RValue_Destroy(&number);
    return result;
}
} // namespace

bool RValue_ToBool(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        // The threshold is 0.5 and not zero: 0.5 and -3 are false, 0.6 is true.
        return v->real > 0.5;
    case VALUE_STRING:
    {
        if (!HasText(v))
            return false;
        bool b = false;
        if (!String_ParseBool(v->pRefString->m_pText, &b))
            ReportError("unable to convert string \"%s\" to bool", v->pRefString->m_pText);
        return b;
    }
    case VALUE_PTR:
    case VALUE_OBJECT:
        // Only null is false; a struct is not converted to a number here.
        return v->ptr != nullptr;
    case VALUE_INT32:
    case VALUE_REF:
        // Negative integers are false, in line with the rule for reals.
        return v->v32 > 0;
    case VALUE_INT64:
        return v->v64 > 0;
    case VALUE_UNDEFINED:
        return false;
    case VALUE_ARRAY:
        ReportError("bool argument is array");
        return false;
    case VALUE_UNSET:
        ReportError("bool argument is unset");
        return false;
    default:
        ReportError("bool argument incorrect type %d", KindNumber(v));
        return false;
    }
}

int32_t RValue_ToInt32(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return Real_TruncToInt32(v->real);
    case VALUE_STRING:
    {
        if (!HasText(v))
            return 0;
        int32_t i = 0;
        if (!String_ParseInt32(v->pRefString->m_pText, &i))
            ReportError("unable to convert string \"%s\" to integer", v->pRefString->m_pText);
        return i;
    }
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
        // Keeps the low 32 bits without a range check or report, so an int64 of 4294967297 becomes
        // 1.
        return static_cast<int32_t>(static_cast<uint32_t>(v->v64));
    case VALUE_OBJECT:
        return ConvertStruct<int32_t>(v, false, RValue_ToInt32);
    case VALUE_ARRAY:
        ReportError("I32 argument is array");
        return 0;
    case VALUE_UNDEFINED:
        ReportError("I32 argument is undefined");
        return 0;
    case VALUE_UNSET:
        ReportError("I32 argument is unset");
        return 0;
    default:
        ReportError("I32 argument incorrect type %d", KindNumber(v));
        return 0;
    }
}

int64_t RValue_ToInt64(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return Real_TruncToInt64(v->real);
    case VALUE_STRING:
    {
        if (!HasText(v))
            return 0;
        int64_t i = 0;
        if (!String_ParseInt64(v->pRefString->m_pText, &i))
            ReportError("unable to convert string \"%s\" to int64", v->pRefString->m_pText);
        return i;
    }
    case VALUE_PTR:
    case VALUE_INT64:
        return v->v64;
    case VALUE_INT32:
    case VALUE_REF:
        // Reads the 32-bit field so that the sign is extended: -1 stays -1.
        return v->v32;
    case VALUE_OBJECT:
        // The only conversion that passes true for preferInt64.
        return ConvertStruct<int64_t>(v, true, RValue_ToInt64);
    case VALUE_ARRAY:
        ReportError("INT64 argument is array");
        return 0;
    case VALUE_UNDEFINED:
        ReportError("I64 argument is undefined");
        return 0;
    case VALUE_UNSET:
        ReportError("I64 argument is unset");
        return 0;
    default:
        ReportError("I64 argument incorrect type %d", KindNumber(v));
        return 0;
    }
}

double RValue_ToReal(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return v->real;
    case VALUE_STRING:
    {
        if (!HasText(v))
            return 0.0;
        double d = 0.0;
        if (!String_ParseReal(v->pRefString->m_pText, &d))
        {
            ReportError("unable to convert string \"%s\" to number", v->pRefString->m_pText);
            // A failed parse returns an explicit zero here, whereas the integer conversions return
            // whatever their variable holds after the parser has run.
            return 0.0;
        }
        return d;
    }
    case VALUE_INT32:
    case VALUE_REF:
        return v->v32;
    case VALUE_INT64:
        // Integers beyond 2^53 may be rounded to the nearest double.
        return static_cast<double>(v->v64);
    case VALUE_OBJECT:
        return ConvertStruct<double>(v, false, RValue_ToReal);
    case VALUE_UNSET:
        ReportError("REAL argument is unset");
        return 0.0;
    // Pointers, arrays and undefined all end here, and the message names the kind instead of
    // printing its number.
    default:
        ReportError("REAL argument incorrect type %s", RValue_KindName(v));
        return 0.0;
    }
}

int64_t RValue_ToPointer(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return Real_TruncToInt64(v->real);
    case VALUE_STRING:
        // Text is read as hexadecimal, with or without a 0x prefix: "ff" gives 255. Parsing stops
        // at the first other character, and text with no leading digits gives 0 without a report.
        return HasText(v) ? strtoll(v->pRefString->m_pText, nullptr, 16) : 0;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_INT64:
        // Arrays and structs yield their raw payload, the address itself, so the result holds no
        // reference and keeps nothing alive.
        return v->v64;
    case VALUE_INT32:
    case VALUE_REF:
        return v->v32;
    case VALUE_UNDEFINED:
        ReportError("PTR argument is undefined");
        return 0;
    case VALUE_UNSET:
        ReportError("PTR argument is unset");
        return 0;
    default:
        ReportError("PTR argument incorrect type %d", KindNumber(v));
        return 0;
    }
}

// Different values may share a hash, so a match still needs a real comparison: undefined and the
// number 1 both give 1.
uint32_t RValue_GetHash(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
        // The fraction is dropped, so 1.2 and 1.9 both hash to 1.
        return static_cast<uint32_t>(Real_TruncToInt32(v->real));
    case VALUE_STRING:
        return v->pRefString == nullptr ? 0 : Crc32_String(v->pRefString->m_pText);
    case VALUE_ARRAY:
        // Hashes the address of the element storage, not the contents. Equal contents in separate
        // arrays usually differ, and the hash changes if the storage moves.
        return v->pArray == nullptr ? 0 : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v->pArray->m_pElements));
    case VALUE_UNDEFINED:
        return 1;
    case VALUE_UNSET:
        ReportError("HASH argument is unset");
        return static_cast<uint32_t>(v->v64);
    default:
        // Only the low 32 bits count: the int64 values 5 and 4294967301 both hash to 5.
        return static_cast<uint32_t>(v->v64);
    }
}

// Returns string literals, which the caller must not free.
const char* RValue_KindName(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL: return "number";
    case VALUE_STRING: return "string";
    case VALUE_ARRAY: return "array";
    case VALUE_PTR: return "ptr";
    case VALUE_VEC3: return "vec3";
    case VALUE_UNDEFINED: return "undefined";
    case VALUE_OBJECT:
        // A struct value with a null object is still named "struct"; the null test must come
        // before the read of m_objectKind.
        return (v->pObj != nullptr && v->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF) ? "method" : "struct";
    case VALUE_INT32: return "int32";
    case VALUE_VEC4: return "vec4";
    case VALUE_VEC44: return "vec44";
    case VALUE_INT64: return "int64";
    case VALUE_ACCESSOR: return "accessor";
    case VALUE_NULL: return "null";
    case VALUE_BOOL: return "bool";
    case VALUE_ITERATOR: return "iterator";
    case VALUE_REF: return "ref";
    default: return "unknown";
    }
}
