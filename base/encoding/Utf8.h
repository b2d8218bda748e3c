// UTF-8 routines shared by the string builtins, file names and text code.
// The length of a code point is decided by its lead byte alone and nothing
// is validated, but no routine reads past the terminating NUL: a sequence
// cut short by the end of the text decodes from the bytes that are there.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 below 0x80, 4 for 11110xxx, 3 when bit 5 is set, else 2.
inline int Utf8_SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return (lead & 0x20) != 0 ? 3 : 2;
}

// Bytes that the encoding of the code point takes.
inline int Utf8_EncodedLength(uint32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the 1-4 byte encoding at the cursor and advances it.
void Utf8_PutChar(char*& cursor, uint32_t c);
// The code point at p; p advances past it (never past the NUL).
uint32_t Utf8_GetChar(const char*& p);
uint32_t Utf8_DecodeAt(const char* p);
// The start of the next code point (the NUL stays where it is; a sequence
// cut short by the NUL ends at it).
inline const char* Utf8_Next(const char* p)
{
    if (*p == '\0')
        return p;
    const int length = Utf8_SequenceLength(static_cast<uint8_t>(*p));
    ++p;
    for (int i = 1; i < length && *p != '\0'; ++i)
        ++p;
    return p;
}
// Code points: the bytes that are not continuation bytes.
int32_t Utf8_Length(const char* text);
int32_t Utf8_LengthN(const char* text, int32_t bytes);
// a's code point minus b's at the first unequal pair, the end of a, or after
// n code points (at least one is compared).
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// The same without a count, pairs compared after lowering (16-bit mapping).
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// The last code point equal to c1 or c2, or null.
const char* Utf8_FindLastOf(const char* text, uint32_t c1, uint32_t c2);
bool Utf8_IsWhitespaceChar(uint32_t c);
// Strict UTF-8 (RFC 3629): no overlong forms, surrogates or code points past
// U+10FFFF, no sequence cut short; for text from peers.
bool Utf8_IsValid(const uint8_t* bytes, size_t length);
bool Utf8_IsWhitespace(const char* p);
