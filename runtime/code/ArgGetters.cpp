/*
 * Turns a builtin's argument values into native types. The numeric getters share two recursive
 * helpers, GetReal and GetInt64Bits, which read number kinds directly and send strings and structs
 * through ToNumberOnce for another try. The other getters switch on the kind themselves and accept
 * only what they list. A refused value goes to ReportError, and the fallback after it matters
 * because that call can return. Results that need memory of their own, such as text forms and
 * methods made from numbers, come from FrameTemp_Alloc, so callers do not free them.
 */
#include "runtime/code/ArgGetters.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/FrameTemp.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ValueText.h"
#include "runtime/code/ZqObjectBase.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// A struct may convert to a digit-led string, which converts once more.
constexpr int kMaxConversions = 2;

const char* BuiltinName()
{
    return g_pCurrentBuiltinName != nullptr ? g_pCurrentBuiltinName : "";
}

// "%s argument %d incorrect type (%s) expecting ..." with argument i + 1.
void ReportWrongType(const RValue* value, int i, const char* expecting)
{
    ReportError("%s argument %d incorrect type (%s) %s", BuiltinName(), i + 1, RValue_KindName(value), expecting);
}

bool StartsWithDigit(const char* text)
{
    return std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

bool StartsWithMinusDigit(const char* text)
{
    return text[0] == '-' && std::isdigit(static_cast<unsigned char>(text[1])) != 0;
}

// Converts a digit-led string or a struct once with the to-number
// conversion; false for any other value.
bool ToNumberOnce(const RValue* value, bool preferInt64, bool allowMinus, int depth, ScopedValue* out)
{
    // The depth bounds the recursion: a struct that gives the string "12" uses depth 0 and then 1
    // and ends as 12, while anything still not a number at depth 2 is reported.
    if (depth >= kMaxConversions)
        return false;
    const uint32_t kind = RValue_GetKind(value);
    if (kind == VALUE_OBJECT) {
        RValue_Destroy(&out->value);
        // Whatever kind this leaves in out is judged by the caller's next round, so a result that
        // is not a number is handled there.
        JS_ToNumber(&out->value, value, preferInt64);
        return true;
    }
    if (kind != VALUE_STRING)
        return false;
    const char* text = RValue_GetStringText(value);
    if (!StartsWithDigit(text) && !(allowMinus && StartsWithMinusDigit(text)))
        return false;
    RValue_Destroy(&out->value);
    int64_t whole = 0;
    // Tried before the real parse so that large integers stay exact: "9007199254740993" would
    // round to 9007199254740992 as a double.
    if (preferInt64 && String_ParseInt64(text, &whole)) {
        out->value.v64 = whole;
        out->value.kind = VALUE_INT64;
        return true;
    }
    double real = 0.0;
    // Text that starts with a digit but does not parse becomes NaN and is not reported as a wrong
    // type.
    if (!String_ParseReal(text, &real))
        real = std::nan("");
    RValue_FromReal(&out->value, real);
    return true;
}

double GetReal(const RValue* v, int i, bool allowMinus, const char* expecting, int depth)
{
    switch (RValue_GetKind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Booleans keep their value in the same field as reals.
        return v->real;
    case VALUE_INT32:
    case VALUE_REF:
        return v->v32;
    case VALUE_INT64:
        return static_cast<double>(v->v64);
    default:
        break;
    }
    ScopedValue number;
    // number owns the converted value for as long as the nested call reads it.
    if (ToNumberOnce(v, false, allowMinus, depth, &number))
        return GetReal(&number.value, i, allowMinus, expecting, depth + 1);
    ReportWrongType(v, i, expecting);
    return 0.0;
}

// The integer getters: truncation toward zero to 64 bits; with
// unsignedNegatives a negative number goes through int32 first (its bits
// then read as unsigned).
int64_t GetInt64Bits(const RValue* v, int i, bool unsignedNegatives, bool preferInt64, const char* expecting,
                     int depth)
{
    switch (RValue_GetKind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // For example -1.0 becomes int32 -1 and then 4294967295, a positive 64-bit result.
        if (unsignedNegatives && v->real < 0.0)
            return static_cast<uint32_t>(Real_TruncToInt32(v->real));
        return Real_TruncToInt64(v->real);
    case VALUE_INT32:
    case VALUE_REF:
        // Widens with its sign even when unsignedNegatives is set; the cast in Arg_GetUInt32 then
        // turns -1 into 4294967295.
        return v->v32;
    case VALUE_INT64:
        return v->v64;
    default:
        break;
    }
    ScopedValue number;
    if (ToNumberOnce(v, preferInt64, false, depth, &number))
        return GetInt64Bits(&number.value, i, unsignedNegatives, preferInt64, expecting, depth + 1);
    ReportWrongType(v, i, expecting);
    return 0;
}

// The text form of a value in frame scratch memory.
const char* TextFormInScratch(const RValue* v)
{
    int32_t capacity = 16;
    char* start = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
    char* position = start;
    struct Free
    {
        // Points at the variable and not at the block, because the append below may put a larger
        // block in start and that one has to be freed.
        char** block;
        ~Free() { MemoryManager::Free(*block); }
    } release{&start};
    RValue_AppendToString(&position, &start, &capacity, v);
    // Measured from the end position the append leaves, before release frees the block on return.
    const auto length = static_cast<int32_t>(position - start);
    auto* text = static_cast<char*>(FrameTemp_Alloc(length + 1));
    std::memcpy(text, start, static_cast<size_t>(length));
    text[length] = '\0';
    return text;
}

} // namespace

double Arg_GetReal(const RValue* args, int i)
{
    // Passes allowMinus as false, so the string "-5" is reported here while Arg_GetFloat converts
    // it.
    return GetReal(&args[i], i, false, "expecting a Number (ZqGR)", 0);
}

float Arg_GetFloat(const RValue* args, int i)
{
    return static_cast<float>(GetReal(&args[i], i, true, "expecting a Number (ZqGF)", 0));
}

int32_t Arg_GetInt32(const RValue* args, int i)
{
    // The 64-bit result keeps its low 32 bits and is not clamped: 4294967297.0 gives 1.
    return static_cast<int32_t>(GetInt64Bits(&args[i], i, false, false, "expecting a Number (ZqGI32)", 0));
}

uint32_t Arg_GetUInt32(const RValue* args, int i)
{
    return static_cast<uint32_t>(GetInt64Bits(&args[i], i, true, false, "expecting a Number (ZqGU32)", 0));
}

int64_t Arg_GetInt64(const RValue* args, int i)
{
    // Prefers int64 parsing, so a digit string does not pass through a double on its way here.
    return GetInt64Bits(&args[i], i, false, true, "expecting a Number", 0);
}

bool Arg_GetBool(const RValue* args, int i)
{
    const RValue* v = &args[i];
    switch (RValue_GetKind(v)) {
    case VALUE_BOOL:
        return v->real != 0.0; // NaN counts as true
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_REF:
    case VALUE_INT64:
    case VALUE_UNDEFINED:
        return RValue_ToBool(v);
    default:
        // Strings and arrays end up here: no text is parsed as a boolean.
        ReportWrongType(v, i, "expecting a Boolean (ZqGB)");
        return false;
    }
}

const char* Arg_GetString(const RValue* args, int i)
{
    const RValue* v = &args[i];
    switch (RValue_GetKind(v)) {
    case VALUE_STRING:
        return RValue_GetStringText(v);
    case VALUE_REAL:
    case VALUE_ARRAY:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
        return TextFormInScratch(v);
    default:
        ReportWrongType(v, i, "expecting a String (ZqGS)");
        // An empty text and not null, so a caller can go on reading the result after the report.
        return "";
    }
}

void* Arg_GetPointer(const RValue* args, int i)
{
    const RValue* v = &args[i];
    if (RValue_GetKind(v) == VALUE_PTR)
        return v->ptr;
    ReportWrongType(v, i, "expecting a Pointer");
    return nullptr;
}

int64_t Arg_GetPointerOrNumber(const RValue* args, int i)
{
    const RValue* v = &args[i];
    switch (RValue_GetKind(v)) {
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_INT32:
    case VALUE_REF:
        return RValue_ToInt64(v);
    default:
        ReportWrongType(v, i, "expecting a Number or Pointer");
        // The fallback is -1 here, which a caller cannot tell from an argument that holds -1.
        return -1;
    }
}

ZqObjectBase* Arg_GetStruct(const RValue* args, int i)
{
    const RValue* v = &args[i];
    // Instances are object values as well, so the kind test alone would let them through.
    if (RValue_GetKind(v) == VALUE_OBJECT && v->pObj != nullptr && v->pObj->m_objectKind != OBJECT_KIND_INSTANCE)
        return v->pObj;
    ReportWrongType(v, i, "needs to be a struct");
    return nullptr;
}

RefDynamicArrayOfRValue* Arg_GetArray(const RValue* args, int i, bool refuseImmutable)
{
    const RValue* v = &args[i];
    if (RValue_GetKind(v) != VALUE_ARRAY) {
        // The argument number is zero-based in this message, whereas ReportWrongType prints i + 1.
        ReportError("%s :: argument %d is not an array", BuiltinName(), i);
        return nullptr;
    }
    if (refuseImmutable && v->pArray != nullptr && v->pArray->IsImmutable()) {
        ReportError("%s :: argument %d cannot be an immutable array", BuiltinName(), i);
        return nullptr;
    }
    // An array value whose pArray is null gives null without a report, so null does not prove that
    // an error was raised.
    return v->pArray;
}

RValue* Arg_GetMethod(RValue* args, int i, ZqObjectBase* /*self*/, ZqObjectBase* /*other*/)
{
    RValue* v = &args[i];
    const uint32_t kind = RValue_GetKind(v);
    // The argument itself is returned and not a copy, so changes made through the result show in
    // args.
    if (kind == VALUE_OBJECT && v->pObj != nullptr && v->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF)
        return v;
    if (Function_IsNumberKind(kind) && Function_NumberExists(RValue_ToInt32(v))) {
        auto* method = static_cast<RValue*>(FrameTemp_Alloc(sizeof(RValue)));
        // Makes the scratch slot a well-formed undefined value before it is handed over as the
        // output.
        method->flags = 0;
        method->kind = VALUE_UNDEFINED;
        Method_FromFunctionNumber(method, RValue_ToReal(v));
        return method;
    }
    ReportError("%s :: argument %d is neither a method or a function", BuiltinName(), i);
    return nullptr;
}
