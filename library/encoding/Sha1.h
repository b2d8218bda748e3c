// SHA-1 (FIPS 180-1): reset, feed bytes, finish to the 20-byte digest.
#pragma once

#include <cstdint>

struct Sha1Context
{
    uint32_t digest[5]; // the result as five 32-bit words
    uint64_t lengthBits;
    uint8_t block[64];
    int32_t blockUsed;
    bool computed;
};

void Sha1_Reset(Sha1Context* context);
void Sha1_Input(Sha1Context* context, const void* data, uint32_t length);
// Finishes the digest into context->digest; true on success.
bool Sha1_Result(Sha1Context* context);
