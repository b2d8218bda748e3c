// Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks).
#pragma once

#include <cstdint>

// Writes the encoding of length bytes and a terminating NUL into out, which
// holds size bytes. When they do not fit, nothing is written, the script
// error "base64_encode:: error too small a buffer ..." is reported and the
// result is false (while errors are silenced).
bool Base64_Encode(const void* data, int32_t length, char* out, int32_t size);
// The number of bytes Base64_Decode produces for the text: it stops at the
// first '=' or character outside the alphabet. 0 for nothing to decode.
int32_t Base64_DecodedSize(const char* text);
// Decodes the text into out: at most size bytes, or with terminate at most
// size - 1 bytes followed by a NUL. Groups of four characters give three
// bytes, a final two or three give one or two, a lone one gives nothing.
// Returns the number of decoded bytes written.
int32_t Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate);
