/*
 * Computes a SHA-1 digest over input that arrives in pieces. Bytes gather in a 64-byte block that
 * is folded into the five state words as soon as it is full; the result step adds the padding and
 * the bit count and folds in the last block. Sha1_Reset has to come first, and Sha1_Result before
 * the digest is read, since until then the digest array holds only the running state.
 */
#include "base/encoding/Sha1.h"

#include <cstdio>
#include <cstring>

namespace
{
uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void ProcessBlock(Sha1Context* c)
{
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (static_cast<uint32_t>(c->block[t * 4]) << 24) | (static_cast<uint32_t>(c->block[t * 4 + 1]) << 16) |
               (static_cast<uint32_t>(c->block[t * 4 + 2]) << 8) | c->block[t * 4 + 3];
    for (int t = 16; t < 80; ++t)
        w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = c->digest[0], b = c->digest[1], d3 = c->digest[2], d = c->digest[3], e = c->digest[4];
    for (int t = 0; t < 80; ++t)
    {
        uint32_t f;
        uint32_t k;
        if (t < 20)
        {
            f = (b & d3) | (~b & d);
            k = 0x5A827999u;
        }
        else if (t < 40)
        {
            f = b ^ d3 ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (t < 60)
        {
            f = (b & d3) | (b & d) | (d3 & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ d3 ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = d3;
        d3 = Rotl(b, 30);
        b = a;
        a = temp;
    }
    // Added to the old state rather than stored over it, which chains this block to the ones
    // before.
    c->digest[0] += a;
    c->digest[1] += b;
    c->digest[2] += d3;
    c->digest[3] += d;
    c->digest[4] += e;
    c->blockUsed = 0;
}
} // namespace

void Sha1_Reset(Sha1Context* context)
{
    context->digest[0] = 0x67452301u;
    context->digest[1] = 0xEFCDAB89u;
    context->digest[2] = 0x98BADCFEu;
    context->digest[3] = 0x10325476u;
    context->digest[4] = 0xC3D2E1F0u;
    context->lengthBits = 0;
    context->blockUsed = 0;
    context->computed = false;
    context->corrupted = false;
}

void Sha1_Input(Sha1Context* context, const void* data, uint32_t length)
{
    if (length == 0)
        return;
    const uint64_t bits = uint64_t{length} * 8;
    // Tested before a byte is taken, so a refused call leaves the block and the count as they
    // were.
    if (context->computed || context->lengthBits + bits < context->lengthBits)
    {
        context->corrupted = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < length; ++i)
    {
        context->block[context->blockUsed++] = bytes[i];
        context->lengthBits += 8;
        if (context->blockUsed == 64)
            ProcessBlock(context);
    }
}

bool Sha1_Result(Sha1Context* context)
{
    if (context->corrupted)
        return false;
    if (context->computed)
        return true;
    const uint64_t length = context->lengthBits;
    // The marker has room: a full block is processed at once, so blockUsed is at most 63 here.
    context->block[context->blockUsed++] = 0x80;
    // The last 8 bytes of the final block hold the length. With 55 bytes pending the marker makes
    // 56 and one block is enough; with 56 it makes 57, so this block is zero-filled and the length
    // goes into another.
    if (context->blockUsed > 56)
    {
        std::memset(&context->block[context->blockUsed], 0, static_cast<size_t>(64 - context->blockUsed));
        context->blockUsed = 64;
        ProcessBlock(context);
    }
    std::memset(&context->block[context->blockUsed], 0, static_cast<size_t>(56 - context->blockUsed));
    for (int i = 0; i < 8; ++i)
        context->block[56 + i] = static_cast<uint8_t>(length >> (56 - 8 * i));
    ProcessBlock(context);
    context->computed = true;
    return true;
}

void Sha1_DigestText(const Sha1Context* context, char text[41])
{
    // Each word's NUL is overwritten by the first digit of the next; the last one lands in
    // text[40].
    for (int i = 0; i < 5; ++i)
        std::snprintf(text + 8 * i, 9, "%08x", context->digest[i]);
}
