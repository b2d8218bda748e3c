/*
 * Builds one new text from a source text, stepping through it by whole UTF-8 code points where
 * characters matter. Positions are resolved to pointers by String_SeekChar and AdvanceChars, and
 * the stretches between those pointers are then copied as bytes. Most builtins gather their output
 * in a ScopedTextBuilder and hand it over through String_SetResultFromBuilder as the last step.
 * Replace, Filter and MapCase each serve several builtins that differ only in a flag or a test.
 */
#include "library/builtins/String_Edit.h"

#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "base/memory/SizeLimit.h"
#include "library/builtins/String_Access.h"
#include "library/builtins/String_Result.h"
#include "runtime/code/TextFill.h"

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <cstring>
#include <cwctype>
#include <wctype.h>

namespace
{
// Narrows to 32 bits, so both pointers must lie in the same text and be less than 2 GB apart.
int32_t Bytes(const char* from, const char* to) { return static_cast<int32_t>(to - from); }

// The end of up to count code points from p.
const char* AdvanceChars(const char* p, int32_t count)
{
    for (int32_t k = 0; k < count && *p != '\0'; ++k)
        p = Utf8_Next(p);
    return p;
}

void Replace(RValue& result, RValue* args, bool all)
{
    const char* str = Arg_GetString(args, 0);
    const char* sub = Arg_GetString(args, 1);
    const char* replacement = Arg_GetString(args, 2);
    const size_t subBytes = std::strlen(sub);
    const auto newBytes = static_cast<int32_t>(std::strlen(replacement));
    const char* end = str + std::strlen(str);
    ScopedTextBuilder out;
    TextBuilder_Reserve(&out.builder, 256);
    const char* copied = str;
    // An empty search text skips the loop, and the final append then copies the whole source
    // unchanged.
    for (const char* at = str; subBytes != 0 && at < end;)
    {
        // The first byte is compared before anything dearer, and the remaining length is checked
        // before memcmp so that it cannot read past the end.
        if (*at != *sub || static_cast<size_t>(end - at) < subBytes || std::memcmp(at, sub, subBytes) != 0)
        {
            at = Utf8_Next(at);
            continue;
        }
        TextBuilder_Append(&out.builder, copied, Bytes(copied, at));
        TextBuilder_Append(&out.builder, replacement, newBytes);
        // The search resumes after the match in the source, so inserted text is never searched
        // again: replacing all "aa" with "a" in "aaaa" gives "aa".
        at += subBytes;
        copied = at;
        if (!all)
            break;
    }
    // Copies what follows the last match, or the whole text when there was none.
    TextBuilder_Append(&out.builder, copied, Bytes(copied, end));
    String_SetResultFromBuilder(result, &out.builder);
}

// The code points whose lead byte passes the test.
template <typename Keep>
void Filter(RValue& result, RValue* args, Keep keep)
{
    const char* str = Arg_GetString(args, 0);
    ScopedTextBuilder out;
    for (const char* at = str; *at != '\0';)
    {
        const char* next = Utf8_Next(at);
        // A multi-byte character has a lead byte of 0x80 or more, which fails the ASCII tests, so
        // it is dropped whole.
        if (keep(static_cast<unsigned char>(*at)))
            TextBuilder_Append(&out.builder, at, Bytes(at, next));
        at = next;
    }
    String_SetResultFromBuilder(result, &out.builder);
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The user's default locale, loaded once. Case mapping reads it directly
// rather than switching the process locale, so other threads never see the
// locale change under them.
locale_t UserLocale()
{
    // Initialisation of a local static runs once even when threads race for it. If the user's
    // locale cannot be loaded, the "C" locale stands in.
    static const locale_t s_locale = [] {
        locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
        return user != nullptr ? user : newlocale(LC_ALL_MASK, "C", nullptr);
    }();
    return s_locale;
}

void MapCase(RValue& result, RValue* args, bool lower)
{
    const char* str = Arg_GetString(args, 0);
    const locale_t locale = UserLocale();
    ScopedTextBuilder out;
    for (const char* at = str; *at != '\0';)
    {
        uint32_t c = Utf8_GetChar(at);
        // Code points above 0xFFFF are copied unmapped. The others map one to one, so a case
        // change never turns one character into two.
        if (c <= 0xFFFF)
        {
            const auto w = static_cast<wint_t>(c);
            if (lower && iswupper_l(w, locale))
                c = static_cast<uint32_t>(towlower_l(w, locale));
            else if (!lower && iswlower_l(w, locale))
                c = static_cast<uint32_t>(towupper_l(w, locale));
        }
        // Four bytes hold any single UTF-8 character. The bytes are written straight into the
        // builder, so m_length has to be advanced by hand, by the number really written.
        char* cursor = TextBuilder_Reserve(&out.builder, 4);
        char* start = cursor;
        Utf8_PutChar(cursor, c);
        out.builder.m_length += Bytes(start, cursor);
    }
    String_SetResultFromBuilder(result, &out.builder);
}
} // namespace

LIBRARY_BUILTIN(F_StringCopy)
{
    const char* str = Arg_GetString(args, 0);
    const int32_t pos = Arg_GetInt32(args, 1);
    const int32_t count = Arg_GetInt32(args, 2);
    const char* from = String_SeekChar(str, pos, nullptr);
    // A position below 1 starts at the first character without shortening the count: position -3
    // with count 2 on "hello" gives "he".
    const char* to = AdvanceChars(from, count < 0 ? 0 : count);
    String_SetResult(result, from, Bytes(from, to));
}

LIBRARY_BUILTIN(F_StringDelete)
{
    const char* str = Arg_GetString(args, 0);
    const int32_t pos = Arg_GetInt32(args, 1);
    const int32_t count = Arg_GetInt32(args, 2);
    const auto bytes = static_cast<int32_t>(std::strlen(str));
    // Unlike in F_StringCopy, a position below 1 is sent to the end of the text, so nothing is
    // deleted.
    const char* from = pos < 1 ? str + bytes : String_SeekChar(str, pos, nullptr);
    if (count <= 0 || *from == '\0')
    {
        String_SetResult(result, str, bytes);
        return;
    }
    // Position 2 with count 3 on "hello" puts from at "e" and to at "o", and the two kept parts
    // join to "ho". A count beyond the end stops at the terminator.
    const char* to = AdvanceChars(from, count);
    ScopedTextBuilder out;
    TextBuilder_Reserve(&out.builder, bytes - Bytes(from, to));
    TextBuilder_Append(&out.builder, str, Bytes(str, from));
    TextBuilder_Append(&out.builder, to, Bytes(to, str + bytes));
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_StringInsert)
{
    const char* sub = Arg_GetString(args, 0);
    const char* str = Arg_GetString(args, 1);
    const int32_t pos = Arg_GetInt32(args, 2);
    const auto subBytes = static_cast<int32_t>(std::strlen(sub));
    const auto bytes = static_cast<int32_t>(std::strlen(str));
    // A position below 1 inserts in front and one past the end appends; position 2 puts "X" into
    // "abc" as "aXbc".
    const char* at = String_SeekChar(str, pos, nullptr);
    ScopedTextBuilder out;
    TextBuilder_Reserve(&out.builder, bytes + subBytes);
    TextBuilder_Append(&out.builder, str, Bytes(str, at));
    TextBuilder_Append(&out.builder, sub, subBytes);
    TextBuilder_Append(&out.builder, at, Bytes(at, str + bytes));
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_StringReplace) { Replace(result, args, false); }
LIBRARY_BUILTIN(F_StringReplaceAll) { Replace(result, args, true); }

LIBRARY_BUILTIN(F_StringRepeat)
{
    const char* str = Arg_GetString(args, 0);
    const int64_t count = Arg_GetInt64(args, 1);
    const auto bytes = static_cast<int64_t>(std::strlen(str));
    ScopedTextBuilder out;
    int64_t total = 0;
    // The product is checked in 64 bits before it is narrowed to int32 below. A count of zero or
    // less skips the test and leaves total at 0, which gives "".
    if (count > 0 && (__builtin_mul_overflow(bytes, count, &total) || !Size_Fits(total, kLongestString, 1)))
    {
        // The error returns only while errors are silenced: the result is then "".
        ReportError("string_repeat :: a string of %lld bytes repeated %lld times is too long",
                    static_cast<long long>(bytes), static_cast<long long>(count));
        // An overflowing multiplication still stores a wrapped value in total, so it must be
        // cleared before the test below.
        total = 0;
    }
    if (total > 0)
    {
        // Reserving does not change the length; m_length is set only once the fill has finished,
        // so a partly filled buffer never becomes the result.
        char* text = TextBuilder_Reserve(&out.builder, static_cast<int32_t>(total));
        // A quit that stops the work leaves the result "" (the block has ended).
        if (Text_FillRepeated(text, total, str, bytes))
            out.builder.m_length = static_cast<int32_t>(total);
        else
            TextBuilder_Free(&out.builder);
    }
    String_SetResultFromBuilder(result, &out.builder);
}

LIBRARY_BUILTIN(F_StringLower) { MapCase(result, args, true); }
LIBRARY_BUILTIN(F_StringUpper) { MapCase(result, args, false); }

LIBRARY_BUILTIN(F_StringLetters) { Filter(result, args, IsAsciiLetter); }
LIBRARY_BUILTIN(F_StringDigits) { Filter(result, args, IsAsciiDigit); }
LIBRARY_BUILTIN(F_StringLettersDigits)
{
    Filter(result, args, [](unsigned char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

LIBRARY_BUILTIN(F_StringHashToNewline)
{
    const char* str = Arg_GetString(args, 0);
    ScopedTextBuilder out;
    // Going byte by byte is enough, because no byte of a multi-byte UTF-8 character equals "#" or
    // a backslash. Looking at at[1] is within bounds since at[0] is not the terminator.
    for (const char* at = str; *at != '\0'; ++at)
    {
        if (at[0] == '\\' && at[1] == '#')
        {
            // The extra step skips the "#" just written, which would otherwise become a line break
            // on the next pass.
            TextBuilder_Append(&out.builder, "#", 1);
            ++at;
        }
        else if (at[0] == '#')
            TextBuilder_Append(&out.builder, "\r\n", 2);
        else
            TextBuilder_Append(&out.builder, at, 1);
    }
    String_SetResultFromBuilder(result, &out.builder);
}
