// MD5 (RFC 1321): initialise, feed bytes, finish to the 16-byte digest.
#pragma once

#include <cstdint>

struct Md5Context
{
    uint32_t state[4];
    uint64_t lengthBytes;
    uint8_t block[64];
    uint8_t digest[16]; // filled by Md5_Final
};

void Md5_Init(Md5Context* context);
void Md5_Update(Md5Context* context, const void* data, uint32_t length);
void Md5_Final(Md5Context* context);
// The finished digest as 32 lower-case hexadecimal digits and a NUL.
void Md5_DigestText(const Md5Context* context, char text[33]);
