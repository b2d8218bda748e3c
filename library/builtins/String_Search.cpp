/*
 * Locates substrings by testing bytes at code-point starts. Each builtin wraps its arguments as
 * Text, a pointer with a byte length, and matches through MatchesAt, directly or by way of the
 * scans FirstMatch and LastMatch; the suffix test compares the tail bytes itself. Positions are
 * 1-based code-point numbers, with 0 for no match.
 */
#include "library/builtins/String_Search.h"

#include "base/encoding/Utf8.h"
#include "library/builtins/String_Access.h"

#include <cstring>

namespace
{
struct Text
{
    const char* p;
    size_t bytes;
};

Text ArgText(RValue* args, int i)
{
    const char* p = Arg_GetString(args, i);
    return {p, std::strlen(p)};
}

bool MatchesAt(const char* at, const char* end, Text sub)
{
    // The first-byte comparison filters cheaply before memcmp. At the end of the text it reads the
    // terminating zero, so the prefix test can pass an empty string.
    return sub.bytes == 0 ||
           (*at == *sub.p && static_cast<size_t>(end - at) >= sub.bytes && std::memcmp(at, sub.p, sub.bytes) == 0);
}

// The 1-based position of the first match at or after the code point at
// from (numbered fromPos), else 0.
int32_t FirstMatch(const char* from, int32_t fromPos, const char* end, Text sub)
{
    for (int32_t pos = fromPos; from < end; from = Utf8_Next(from), ++pos)
        if (MatchesAt(from, end, sub))
            return pos;
    return 0;
}

// The last matching position among positions 1 .. limit, else 0.
int32_t LastMatch(Text str, Text sub, int32_t limit)
{
    const char* end = str.p + str.bytes;
    int32_t found = 0;
    int32_t pos = 1;
    // The scan runs forward and overwrites found, so the last hit wins: "ab" in "abcab" gives 4,
    // or 1 with limit 3.
    for (const char* at = str.p; at < end && pos <= limit; at = Utf8_Next(at), ++pos)
        if (MatchesAt(at, end, sub))
            found = pos;
    return found;
}
} // namespace

LIBRARY_BUILTIN(F_StringPos)
{
    const Text sub = ArgText(args, 0);
    const Text str = ArgText(args, 1);
    int32_t pos = 0;
    // An empty substring gives 1 even in an empty text, where FirstMatch would find no position.
    if (sub.bytes == 0)
        pos = 1;
    else if (sub.bytes <= str.bytes)
        pos = FirstMatch(str.p, 1, str.p + str.bytes, sub);
    RValue_FromInt(&result, pos);
}

LIBRARY_BUILTIN(F_StringPosExt)
{
    const Text sub = ArgText(args, 0);
    const Text str = ArgText(args, 1);
    int32_t start = Arg_GetInt32(args, 2);
    int32_t pos = 0;
    if (start >= 0)
    {
        start = start == 0 ? 1 : start;
        int32_t passed = 0;
        const char* from = String_SeekChar(str.p, start, &passed);
        // An empty substring returns start itself, even beyond the end; otherwise the search needs
        // the seek to have passed start - 1 characters.
        if (sub.bytes == 0)
            pos = start;
        else if (passed == start - 1)
            pos = FirstMatch(from, start, str.p + str.bytes, sub);
    }
    RValue_FromInt(&result, pos);
}

LIBRARY_BUILTIN(F_StringLastPos)
{
    const Text sub = ArgText(args, 0);
    const Text str = ArgText(args, 1);
    RValue_FromInt(&result, sub.bytes > str.bytes ? 0 : LastMatch(str, sub, INT32_MAX));
}

LIBRARY_BUILTIN(F_StringLastPosExt)
{
    const Text sub = ArgText(args, 0);
    const Text str = ArgText(args, 1);
    const int32_t start = Arg_GetInt32(args, 2);
    RValue_FromInt(&result, start <= 0 || sub.bytes > str.bytes ? 0 : LastMatch(str, sub, start));
}

LIBRARY_BUILTIN(F_StringCount)
{
    const Text sub = ArgText(args, 0);
    const Text str = ArgText(args, 1);
    const char* end = str.p + str.bytes;
    int32_t count = 0;
    // Stepping one code point after a hit counts overlaps: "aa" occurs twice in "aaa".
    for (const char* at = str.p; at < end; at = Utf8_Next(at))
        count += MatchesAt(at, end, sub) ? 1 : 0;
    RValue_FromInt(&result, count);
}

LIBRARY_BUILTIN(F_StringStartsWith)
{
    const Text str = ArgText(args, 0);
    const Text prefix = ArgText(args, 1);
    RValue_FromBool(&result, MatchesAt(str.p, str.p + str.bytes, prefix));
}

LIBRARY_BUILTIN(F_StringEndsWith)
{
    const Text str = ArgText(args, 0);
    const Text suffix = ArgText(args, 1);
    // The length test comes first, since a longer suffix would put the pointer before the text.
    RValue_FromBool(&result,
                    suffix.bytes <= str.bytes && std::memcmp(str.p + str.bytes - suffix.bytes, suffix.p, suffix.bytes) == 0);
}
