/*
 * Reads text by 1-based position, either in UTF-8 code points or in raw bytes, and turns numbers
 * into one-character texts. Code-point positions are found by String_SeekChar, which walks from
 * the start of the text, so the cost grows with the position. Byte positions index the text
 * directly after a strlen. Each builtin has its own answer for a position outside the text.
 */
#include "library/builtins/String_Access.h"

#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "library/builtins/String_Result.h"

#include <cstring>

const char* String_SeekChar(const char* text, int32_t pos, int32_t* passed)
{
    // k counts the code points stepped over: pos 3 in "abc" passes two and stops at "c", and pos 5
    // in "ab" stops at the terminator with k = 2.
    int32_t k = 0;
    while (k < pos - 1 && *text != '\0')
    {
        text = Utf8_Next(text);
        ++k;
    }
    if (passed != nullptr)
        *passed = k;
    return text;
}

LIBRARY_BUILTIN(F_StringLength)
{
    RValue_FromInt(&result, Utf8_Length(Arg_GetString(args, 0)));
}

LIBRARY_BUILTIN(F_StringByteLength)
{
    RValue_FromReal(&result, static_cast<double>(std::strlen(Arg_GetString(args, 0))));
}

LIBRARY_BUILTIN(F_StringCharAt)
{
    const char* text = Arg_GetString(args, 0);
    const char* at = String_SeekChar(text, Arg_GetInt32(args, 1), nullptr);
    String_SetResult(result, at, static_cast<int32_t>(Utf8_Next(at) - at));
}

LIBRARY_BUILTIN(F_StringOrdAt)
{
    const char* text = Arg_GetString(args, 0);
    int32_t pos = Arg_GetInt32(args, 1);
    // Without this clamp, position 0 of an empty text would fail the passed == pos - 1 test below
    // and give -1 instead of 0.
    pos = pos < 1 ? 1 : pos;
    int32_t passed = 0;
    const char* at = String_SeekChar(text, pos, &passed);
    // Just past the last character gives 0 and further out gives -1: in "ab", position 3 passes 2
    // code points and gives 0, position 4 gives -1.
    if (*at != '\0')
        RValue_FromReal(&result, Utf8_DecodeAt(at));
    else
        RValue_FromReal(&result, passed == pos - 1 ? 0.0 : -1.0);
}

LIBRARY_BUILTIN(F_StringByteAt)
{
    const char* text = Arg_GetString(args, 0);
    const auto bytes = static_cast<int64_t>(std::strlen(text));
    // Widened before the subtraction so that the lowest int32 cannot overflow. In "abc" position 0
    // reads the first byte and position 9 the last.
    int64_t index = static_cast<int64_t>(Arg_GetInt32(args, 1)) - 1;
    index = index < 0 ? 0 : index >= bytes ? bytes - 1 : index;
    // An empty text has no byte to name: its terminator, 0, is the answer.
    RValue_FromReal(&result, bytes == 0 ? 0.0 : static_cast<uint8_t>(text[index]));
}

LIBRARY_BUILTIN(F_StringSetByteAt)
{
    const char* text = Arg_GetString(args, 0);
    const auto bytes = static_cast<int32_t>(std::strlen(text));
    const int32_t pos = Arg_GetInt32(args, 1);
    const int32_t byte = Arg_GetInt32(args, 2);
    if (pos < 1 || pos > bytes)
    {
        ReportError("string_set_byte_at : index beyond end of string");
        return;
    }
    // The range check comes first because the write below indexes the result's text directly. Only
    // the low eight bits are stored, so 321 writes 65.
    String_SetResult(result, text, bytes);
    const_cast<char*>(RValue_GetStringText(&result))[pos - 1] = static_cast<char>(byte & 0xFF);
}

LIBRARY_BUILTIN(F_Ord)
{
    RValue_FromReal(&result, Utf8_DecodeAt(Arg_GetString(args, 0)));
}

LIBRARY_BUILTIN(F_Chr)
{
    char buffer[4];
    char* cursor = buffer;
    const auto code = static_cast<uint32_t>(Arg_GetInt32(args, 0));
    // Code 0 leaves the cursor at the start of the buffer, which makes the result the empty text.
    if (code != 0)
        Utf8_PutChar(cursor, code);
    String_SetResult(result, buffer, static_cast<int32_t>(cursor - buffer));
}

LIBRARY_BUILTIN(F_AnsiChar)
{
    // The byte is stored as it is, not encoded as UTF-8, so values from 128 up do not form a valid
    // character alone. 256 masks to 0 and gives the empty text.
    const char byte = static_cast<char>(Arg_GetInt32(args, 0) & 0xFF);
    String_SetResult(result, &byte, byte != 0 ? 1 : 0);
}
