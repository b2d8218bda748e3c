#include "library/builtins/String_Format.h"

#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "base/memory/SizeLimit.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/String_Result.h"
#include "runtime/code/TextFill.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// A double's exact decimal form has at most this many digits after the
// point (the smallest one is 2^-1074); more decimals only add zeros.
constexpr int32_t kExactDecimals = 1074;
// A sign, the 309 digits of the largest double, the point and those decimals.
constexpr int32_t kLongestExactNumber = 1 + 309 + 1 + kExactDecimals;

// The index of the placeholder {i} at p when i < count (its decimal form
// without leading zeros), else -1; length receives its bytes.
int32_t PlaceholderAt(const char* p, int32_t count, int32_t* length)
{
    if (p[0] != '{' || p[1] < '0' || p[1] > '9' || (p[1] == '0' && p[2] != '}'))
        return -1;
    int64_t index = 0;
    int32_t i = 1;
    for (; p[i] >= '0' && p[i] <= '9'; ++i)
    {
        index = index * 10 + (p[i] - '0');
        if (index >= count)
            return -1;
    }
    if (p[i] != '}')
        return -1;
    *length = i + 1;
    return static_cast<int32_t>(index);
}
} // namespace

void String_FormatPlaceholders(RValue& result, const char* format, const RValue* values, int32_t count)
{
    ScopedTextBuilder out;
    const char* copied = format;
    for (const char* at = format; *at != '\0';)
    {
        int32_t length = 0;
        const int32_t index = count > 0 ? PlaceholderAt(at, count, &length) : -1;
        if (index < 0)
        {
            at = Utf8_Next(at);
            continue;
        }
        TextBuilder_Append(&out.builder, copied, static_cast<int32_t>(at - copied));
        TextBuilder_AppendValue(&out.builder, &values[index]);
        at += length;
        copied = at;
    }
    TextBuilder_Append(&out.builder, copied, static_cast<int32_t>(std::strlen(copied)));
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_String)
{
    if (argc > 1 && RValue_GetKind(&args[0]) == VALUE_STRING)
    {
        String_FormatPlaceholders(result, RValue_GetStringText(&args[0]), args + 1, argc - 1);
        return;
    }
    ScopedTextBuilder out;
    if (argc > 0)
        TextBuilder_AppendValue(&out.builder, &args[0]);
    String_SetResultFromBuilder(result, &out.builder);
}

void String_FormatFromArray(RValue& result, const RValue* args, const char* builtinName)
{
    if (RValue_GetKind(&args[0]) != VALUE_STRING)
    {
        ReportError("%s :: argument 0 is not a string", builtinName);
        return;
    }
    if (RValue_GetKind(&args[1]) != VALUE_ARRAY || args[1].pArray == nullptr)
    {
        ReportError("%s :: argument 1 is not an array", builtinName);
        return;
    }
    RefDynamicArrayOfRValue* array = args[1].pArray;
    // A toString method run while formatting may change the array.
    Array_ElementCopies copies;
    for (int32_t i = 0; i < array->Length(); ++i)
        copies.Add(array->ElementAt(i));
    String_FormatPlaceholders(result, RValue_GetStringText(&args[0]), copies.Data(), copies.Count());
}

LIBRARY_BUILTIN(F_StringExt)
{
    String_FormatFromArray(result, args, "string_ext");
}

LIBRARY_BUILTIN(F_StringFormat)
{
    if (RValue_GetKind(&args[0]) == VALUE_STRING)
    {
        RValue_Assign(&result, &args[0]);
        return;
    }
    const double value = Arg_GetReal(args, 0);
    const int64_t total = std::max(Arg_GetInt32(args, 1), 0);
    const int64_t decimals = std::max(Arg_GetInt32(args, 2), 0);
    const int64_t width = decimals > 0 ? total + decimals + 1 : total;
    // printf gives the digits up to the exact form; the decimals past it are
    // zeros, written here, so that a billion decimals cost only their bytes.
    const auto printed = static_cast<int32_t>(std::min<int64_t>(decimals, kExactDecimals));
    char digits[kLongestExactNumber + 1];
    const int64_t digitBytes = std::max(std::snprintf(digits, sizeof digits, "%.*f", printed, value), 0);
    const int64_t zeros = std::isfinite(value) ? decimals - printed : 0;
    const int64_t length = std::max(width, digitBytes + zeros);
    if (!Size_Fits(length, kLongestString, 1))
    {
        // The error returns only while errors are silenced: the result is then "".
        ReportError("string_format :: a number %lld wide with %lld decimals is too long",
                    static_cast<long long>(width), static_cast<long long>(decimals));
        String_SetResult(result, "", 0);
        return;
    }
    ScopedTextBuilder out;
    char* text = TextBuilder_Reserve(&out.builder, static_cast<int32_t>(length));
    const int64_t blanks = length - digitBytes - zeros;
    // Right-aligned in the field. A quit that stops the work leaves the
    // result "" (the block has ended).
    bool whole = Text_FillRepeated(text, blanks, " ", 1);
    if (whole)
    {
        std::memcpy(text + blanks, digits, static_cast<size_t>(digitBytes));
        whole = Text_FillRepeated(text + blanks + digitBytes, zeros, "0", 1);
    }
    if (whole)
        out.builder.m_length = static_cast<int32_t>(length);
    else
        TextBuilder_Free(&out.builder);
    String_SetResultFromBuilder(result, &out.builder);
}
