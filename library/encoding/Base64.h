// Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks).
#pragma once

#include <cstdint>

// Encodes size bytes into out as zero-terminated text; capacity must be at
// least (4 * size) / 3 + 4. False when it is not.
bool Base64_Encode(const void* data, int32_t size, char* out, int32_t capacity);
// Bytes the text decodes to, up to its first '=' or character outside the alphabet.
int32_t Base64_DecodedLength(const char* text);
// Decodes text into out, at most capacity bytes, stopping at '=' or any
// character outside the alphabet; the number of bytes written.
int32_t Base64_Decode(const char* text, int32_t capacity, uint8_t* out, int32_t flags);
