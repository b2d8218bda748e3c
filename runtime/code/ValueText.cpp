/*
 * Turns a value into text by appending to a buffer that grows on demand. RValue_AppendToString
 * wraps the caller's three buffer variables in a sink and hands the value to AppendValue, which
 * picks the form by kind and is called again by AppendArray for the elements. Arrays and objects
 * enter the print guard before they are written, so one that contains itself ends in a warning
 * text instead of endless recursion. An object's toString is called as a method, so making text
 * can run script code.
 */
#include "runtime/code/ValueText.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/NestingLimit.h"
#include "runtime/code/PrintGuard.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ScopedValue.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Holds pointers to the caller's own variables, so a block that moves while growing is seen by the
// caller too.
struct TextSink
{
    char** position;
    char** start;
    int32_t* capacity;

    void Append(const char* text, size_t length)
    {
        // The used length is taken before the block can move, because the old write position means
        // nothing afterwards. The extra 1 is the terminator: with 10 used, 5 to add and a capacity
        // of 12, 16 are needed and the block grows to 24.
        const auto used = static_cast<int64_t>(*start ? *position - *start : 0);
        const int64_t needed = used + static_cast<int64_t>(length) + 1;
        if (needed > *capacity)
        {
            const int64_t grown = std::max<int64_t>(int64_t{*capacity} * 2, needed);
            *start = static_cast<char*>(MemoryManager::ReAlloc(*start, static_cast<uint64_t>(grown), __FILE__, __LINE__));
            *capacity = static_cast<int32_t>(grown);
            *position = *start + used;
        }
        memcpy(*position, text, length);
        *position += length;
        **position = '\0';
    }
    void Append(const char* text) { Append(text, strlen(text)); }
};

// Whole numbers lose their decimals (3.0 gives "3") and others get two (2.5 gives "2.50"). The
// range test must stand before the cast, as converting a double outside the int64 range is
// undefined behaviour.
void AppendNumber(TextSink& sink, double d)
{
    char scratch[512];
    if (std::isnan(d))
        sink.Append("NaN");
    else if (std::isinf(d))
        sink.Append(d < 0 ? "-inf" : "inf");
    else if (std::fabs(d) < 9223372036854775808.0 && d == static_cast<double>(static_cast<int64_t>(d)))
    {
        snprintf(scratch, sizeof(scratch), "%" PRId64, static_cast<int64_t>(d));
        sink.Append(scratch);
    }
    else
    {
        snprintf(scratch, sizeof(scratch), "%.2f", d);
        sink.Append(scratch);
    }
}

void AppendValue(TextSink& sink, const RValue* v);

void AppendArray(TextSink& sink, RefDynamicArrayOfRValue* array)
{
    if (array == nullptr)
    {
        sink.Append("\"Warning: recursive array found\"");
        return;
    }
    PrintGuardEntry entry(array);
    if (entry.TooDeep())
        return;
    if (!entry.Entered())
    {
        sink.Append("\"Warning: recursive array found\"");
        return;
    }
    sink.Append("[ ");
    // Length and element pointer are read again on each pass, since an element's toString may run
    // script in between.
    for (int32_t i = 0; array->m_pElements != nullptr && i < array->Length(); ++i)
    {
        if (i > 0)
            sink.Append(",");
        AppendValue(sink, array->ElementAt(i));
    }
    sink.Append(" ]");
}

// An object writes the string that its callable "toString" member returns.
void AppendObject(TextSink& sink, ZqObjectBase* object)
{
    if (object == nullptr)
    {
        sink.Append("null");
        return;
    }
    PrintGuardEntry entry(object);
    if (entry.TooDeep())
        return;
    if (!entry.Entered())
    {
        sink.Append("\"Warning: recursive struct found\"");
        return;
    }
    ScopedValue method;
    JS_GetProperty(object, &method.value, "toString");
    // Without a callable toString, or when it returns no string, nothing is appended: an array of
    // such an object and 1 reads "[ ,1 ]".
    if (!JS_IsCallable(&method.value))
        return;
    ScopedValue result;
    Method_Call(object, &result.value, &method.value, 0, nullptr);
    if (RValue_GetKind(&result.value) == VALUE_STRING)
        sink.Append(RefString_Text(result.value.pRefString));
}

void AppendValue(TextSink& sink, const RValue* v)
{
    char scratch[256];
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
        AppendNumber(sink, v->real);
        break;
    case VALUE_STRING:
        // A string is quoted when the guard's depth is above zero, so a string passed in on its
        // own at depth zero stays bare.
        if (PrintGuard_Depth() > 0)
            sink.Append("\"");
        sink.Append(RefString_Text(v->pRefString));
        if (PrintGuard_Depth() > 0)
            sink.Append("\"");
        break;
    case VALUE_ARRAY:
        AppendArray(sink, v->pArray);
        break;
    case VALUE_PTR:
        if (v->ptr == nullptr)
            sink.Append("null");
        else
        {
            snprintf(scratch, sizeof(scratch), "%p", v->ptr);
            sink.Append(scratch);
        }
        break;
    case VALUE_UNDEFINED:
        sink.Append("undefined");
        break;
    case VALUE_OBJECT:
        AppendObject(sink, v->pObj);
        break;
    case VALUE_INT32:
        snprintf(scratch, sizeof(scratch), "%d", v->v32);
        sink.Append(scratch);
        break;
    case VALUE_INT64:
        snprintf(scratch, sizeof(scratch), "%" PRId64, v->v64);
        sink.Append(scratch);
        break;
    case VALUE_REF:
        snprintf(scratch, sizeof(scratch), "ref %d", v->v32);
        sink.Append(scratch);
        break;
    case VALUE_BOOL:
        sink.Append(v->real != 0.0 ? "1" : "0");
        break;
    case VALUE_UNSET:
        ReportError("STRING argument is unset");
        break;
    default:
        break;
    }
}
} // namespace

void RValue_AppendToString(char** position, char** start, int32_t* capacity, const RValue* value)
{
    PrintGuardCall call;
    TextSink sink{position, start, capacity};
    AppendValue(sink, value);
    // A toString may convert values itself and come back into this function; the outermost call
    // alone reports, after the partial text has been appended.
    if (call.Outermost() && PrintGuard_TooDeep())
        ReportError("Arrays and structs nested more than %d deep cannot be written as text", kValueNestingLimit);
}
