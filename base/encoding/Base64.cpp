/*
 * Turns bytes into base64 text and back. Encoding checks the whole output size first, then writes
 * four characters for every three bytes; decoding goes the other way through a bit accumulator
 * that gives out a byte whenever eight bits are there. The size count and the decoder both end the
 * text where SextetOf returns -1, so they agree on its length.
 */
#include "base/encoding/Base64.h"

#include "base/console/ReportError.h"

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

int32_t SextetRun(const char* text)
{
    int32_t n = 0;
    while (text[n] != '\0' && SextetOf(text[n]) >= 0)
        ++n;
    return n;
}
} // namespace

bool Base64_Encode(const void* data, int32_t length, char* out, int32_t size)
{
    if (length < 0)
        length = 0;
    // Rounds up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters. The 64-bit arithmetic
    // keeps a large length from overflowing.
    const int64_t encoded = 4 * ((int64_t{length} + 2) / 3);
    if (encoded + 1 > size)
    {
        ReportError("base64_encode:: error too small a buffer passed in to base64_encode, encoded size %d, buffer size %d\n",
                    static_cast<int32_t>(encoded), size);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t o = 0;
    for (int32_t i = 0; i < length; i += 3)
    {
        const int32_t left = length - i;
        // Bytes past the end count as zero: a lone 0x4D gives 0x4D0000, sextets 19 and 16, and so
        // "TQ==".
        const uint32_t triple = (static_cast<uint32_t>(bytes[i]) << 16) |
                                (left > 1 ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (left > 2 ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        out[o++] = kAlphabet[(triple >> 18) & 63];
        out[o++] = kAlphabet[(triple >> 12) & 63];
        out[o++] = left > 1 ? kAlphabet[(triple >> 6) & 63] : '=';
        out[o++] = left > 2 ? kAlphabet[triple & 63] : '=';
    }
    out[o] = '\0';
    return true;
}

int32_t Base64_DecodedSize(const char* text)
{
    if (text == nullptr)
        return 0;
    return static_cast<int32_t>((static_cast<int64_t>(SextetRun(text)) * 6) / 8);
}

int32_t Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate)
{
    if (text == nullptr || size <= 0)
        return 0;
    const int32_t capacity = terminate ? size - 1 : size;
    uint32_t bits = 0;
    int32_t bitCount = 0;
    int32_t written = 0;
    for (const char* p = text; *p != '\0' && written < capacity; ++p)
    {
        const int sextet = SextetOf(*p);
        if (sextet < 0)
            break;
        // Bits already written out stay above bitCount and are cut off by the byte cast. For
        // "TQ==", 19 and 16 make 1232 with 12 bits; 1232 >> 4 is 77, and the 4 bits left over are
        // dropped.
        bits = (bits << 6) | static_cast<uint32_t>(sextet);
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            out[written++] = static_cast<uint8_t>(bits >> bitCount);
        }
    }
    if (terminate)
        out[written] = 0;
    return written;
}
