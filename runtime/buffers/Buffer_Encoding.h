// The byte forms of the buffer data kinds: sizes, how a value becomes bytes
// and how bytes become a value, and the half-float conversions.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Bytes of the kind; 0 for strings, texts and invalid kinds.
int32_t Buffer_SizeOfKind(int32_t kind);
bool Buffer_IsValidKind(int32_t kind);

// A value's bytes for one kind. Fixed-size kinds fill bytes; the string kinds
// point text at the value's text (11 counts its zero byte, 13 does not).
struct BufferEncoded
{
    uint8_t bytes[8];
    const uint8_t* data; // bytes, or the text
    int32_t count;
};

enum class BufferEncodeFor
{
    Write, // typed writes and pokes
    Fill,  // fills read unsigned kinds as signed integers
};

// False for an invalid kind or a string kind whose text is missing. Argument
// type errors are the argument getters'.
bool Buffer_EncodeValue(int32_t kind, const RValue* value, BufferEncodeFor use, BufferEncoded* out);
// The value of count = Buffer_SizeOfKind(kind) bytes (a live value, released first).
void Buffer_DecodeValue(int32_t kind, const uint8_t* bytes, RValue* out);
// A new string value of length bytes (a live value, released first).
void Buffer_SetStringValue(RValue* out, const uint8_t* text, int32_t length);

uint16_t Buffer_FloatToHalf(double x);
float Buffer_HalfToFloat(uint16_t h);
