// MD5 (RFC 1321): initialise, feed bytes, finish to the 16-byte digest.
#pragma once

#include <cstdint>

struct Md5Context
{
    uint32_t state[4];
    uint64_t lengthBytes;
    uint8_t block[64];
};

void Md5_Init(Md5Context* context);
void Md5_Update(Md5Context* context, const void* data, uint32_t length);
void Md5_Final(Md5Context* context, uint8_t digest[16]);
