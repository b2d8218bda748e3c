// A growable byte buffer for building texts (memory-managed, kept without a
// terminator in its length).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct TextBuilder
{
    char* m_pData = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;
};

// Room for n more bytes and a terminator; returns the write position.
char* TextBuilder_Reserve(TextBuilder* builder, int32_t n);
void TextBuilder_Append(TextBuilder* builder, const char* text, int32_t length);
void TextBuilder_AppendValue(TextBuilder* builder, const RValue* value);
void TextBuilder_Free(TextBuilder* builder);
// The built text, zero-terminated; the empty text when nothing was written.
const char* TextBuilder_Text(const TextBuilder* builder);

// Frees the builder when the scope ends, also when an error unwinds.
struct ScopedTextBuilder
{
    ScopedTextBuilder() = default;
    ~ScopedTextBuilder() { TextBuilder_Free(&builder); }
    ScopedTextBuilder(const ScopedTextBuilder&) = delete;
    ScopedTextBuilder& operator=(const ScopedTextBuilder&) = delete;

    TextBuilder builder;
};
