// SHA-1 (FIPS 180-1, RFC 3174): reset, feed bytes, finish to the five-word
// digest.
#pragma once

#include <cstdint>

struct Sha1Context
{
    uint32_t digest[5]; // the state words, and the result once computed
    uint64_t lengthBits;
    uint8_t block[64];
    int32_t blockUsed;
    bool computed;
    bool corrupted; // input after the result, or more than 2^64 bits
};

void Sha1_Reset(Sha1Context* context);
// Input after Sha1_Result, or past 2^64 bits, only marks the context corrupted.
void Sha1_Input(Sha1Context* context, const void* data, uint32_t length);
// Pads and finishes once; does nothing on a corrupted context. True when
// the digest holds the result.
bool Sha1_Result(Sha1Context* context);
// The digest words as 40 lower-case hexadecimal digits and a NUL.
void Sha1_DigestText(const Sha1Context* context, char text[41]);
