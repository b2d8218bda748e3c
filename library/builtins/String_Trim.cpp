/*
 * Trims by narrowing a Span over the argument's own bytes and copying what is left into the result
 * at the end. The three builtins differ only in the TrimForm they pass to Trim, which holds their
 * error texts and the ends to work on. With one argument whitespace is skipped; with two, the
 * texts of a list are removed.
 */
#include "library/builtins/String_Trim.h"

#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "library/builtins/String_Result.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

#include <cstring>

namespace
{
// A half-open byte range: end is one past the last byte kept, and begin == end means nothing is
// left.
struct Span
{
    const char* begin;
    const char* end;
};

struct TrimForm
{
    const char* countMessage;
    const char* listMessage;
    bool start;
    bool end;
};

void SkipWhitespaceStart(Span& s)
{
    while (s.begin < s.end)
    {
        // Utf8_GetChar advances next past the character, so begin moves only once that character
        // is known to be whitespace.
        const char* next = s.begin;
        if (!Utf8_IsWhitespaceChar(Utf8_GetChar(next)))
            return;
        s.begin = next;
    }
}

void SkipWhitespaceEnd(Span& s)
{
    // The walk goes forward over whole characters, and lastEnd remembers the end of the latest one
    // that is not whitespace. For "a b  " it stops at 3; for whitespace alone it stays at begin,
    // which empties the span.
    const char* lastEnd = s.begin;
    for (const char* at = s.begin; at < s.end;)
    {
        const uint32_t c = Utf8_GetChar(at);
        if (!Utf8_IsWhitespaceChar(c))
            lastEnd = at;
    }
    s.end = lastEnd;
}

// Removes the first list text that the span begins (or ends) with, again
// and again, until none matches.
void TrimList(Span& s, RefDynamicArrayOfRValue* list, bool atStart)
{
    // Each removal restarts the list from its first text, so list order decides, not length: with
    // "a" and "ab", "abc" loses only "a" and leaves "bc".
    for (bool removed = true; removed;)
    {
        removed = false;
        for (int32_t i = 0; i < list->Length() && !removed; ++i)
        {
            const char* text = RValue_GetStringText(list->ElementAt(i));
            const size_t bytes = std::strlen(text);
            // An empty text would match forever without shortening the span, and one longer than
            // the span would be compared outside it.
            if (bytes == 0 || static_cast<size_t>(s.end - s.begin) < bytes)
                continue;
            const char* at = atStart ? s.begin : s.end - bytes;
            if (std::memcmp(at, text, bytes) != 0)
                continue;
            (atStart ? s.begin : s.end) += atStart ? static_cast<ptrdiff_t>(bytes) : -static_cast<ptrdiff_t>(bytes);
            removed = true;
        }
    }
}

void Trim(RValue& result, int argc, RValue* args, const TrimForm& form)
{
    if (argc != 1 && argc != 2)
    {
        ReportError("%s", form.countMessage);
        return;
    }
    const char* text = Arg_GetString(args, 0);
    Span s{text, text + std::strlen(text)};
    if (argc == 1)
    {
        if (form.start)
            SkipWhitespaceStart(s);
        if (form.end)
            SkipWhitespaceEnd(s);
    }
    else
    {
        RefDynamicArrayOfRValue* list = Arg_GetArray(args, 1, false);
        // The whole list is checked before trimming starts, so a bad element leaves result
        // untouched.
        for (int32_t i = 0; list != nullptr && i < list->Length(); ++i)
            if (RValue_GetKind(list->ElementAt(i)) != VALUE_STRING)
            {
                ReportError("%s", form.listMessage);
                return;
            }
        if (list == nullptr)
            return;
        if (form.start)
            TrimList(s, list, true);
        if (form.end)
            TrimList(s, list, false);
    }
    String_SetResult(result, s.begin, static_cast<int32_t>(s.end - s.begin));
}
} // namespace

LIBRARY_BUILTIN(F_StringTrimStart)
{
    Trim(result, argc, args,
         {"string_trim_start:: function expects either 1 or 2 arguments",
          "string_trim_start :: argument1 should be an array of strings", true, false});
}

LIBRARY_BUILTIN(F_StringTrimEnd)
{
    Trim(result, argc, args,
         {"string_trim_end :: function expects either 1 or 2 arguments",
          "string_trim_end :: argument1 should be an array of strings", false, true});
}

LIBRARY_BUILTIN(F_StringTrim)
{
    Trim(result, argc, args,
         {"string_trim :: function expects either 1 or 2 arguments",
          "string_trim :: argument1 should be an array of strings", true, true});
}
