/*
 * Encodes, decodes, counts, compares and classifies UTF-8 text. The comparisons and the search
 * walk the text through Utf8_GetChar, which moves the caller's pointer one code point on and stays
 * put at the NUL, so a loop that stops on 0 stays inside the text. Counting skips decoding and
 * looks only at the top two bits of the bytes. Utf8_IsValid stands apart: it goes by an explicit
 * length, takes a zero byte as an ordinary character and refuses malformed input that the other
 * routines would decode.
 */
#include "base/encoding/Utf8.h"

#include <cstring>
#include <cwctype>

// Writes no NUL, so the caller terminates the text and provides room for up to 4 bytes. Surrogates
// are encoded like other 3-byte values.
void Utf8_PutChar(char*& cursor, uint32_t c)
{
    auto* out = reinterpret_cast<uint8_t*>(cursor);
    if (c < 0x80)
        *out++ = static_cast<uint8_t>(c);
    else if (c < 0x800)
    {
        *out++ = static_cast<uint8_t>(0xC0 | ((c >> 6) & 0x1F));
        *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *out++ = static_cast<uint8_t>(0xE0 | ((c >> 12) & 0x0F));
        *out++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    }
    else
    {
        *out++ = static_cast<uint8_t>(0xF0 | ((c >> 18) & 0x07));
        *out++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    }
    cursor = reinterpret_cast<char*>(out);
}

uint32_t Utf8_GetChar(const char*& p)
{
    const auto* in = reinterpret_cast<const uint8_t*>(p);
    const uint8_t lead = *in;
    if (lead == 0)
        return 0;
    ++in;
    const int length = Utf8_SequenceLength(lead);
    static constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The mask strips the length bits from the lead. E2 82 AC starts as 2, becomes 0x82 and then
    // 0x20AC; E2 followed by the NUL gives 0x2000.
    uint32_t c = lead & kLeadMask[length];
    // A terminator inside the sequence ends it there: its missing bytes read as 0.
    for (int i = 1; i < length; ++i)
    {
        const uint8_t b = *in;
        if (b != 0)
            ++in;
        c = (c << 6) | (b & 0x3F);
    }
    p = reinterpret_cast<const char*>(in);
    return c;
}

// The pointer is a copy, so the caller's own does not move.
uint32_t Utf8_DecodeAt(const char* p) { return Utf8_GetChar(p); }

int32_t Utf8_LengthN(const char* text, int32_t bytes)
{
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* end = p + bytes;
    int32_t count = 0;
    // Single bytes up to an 8-byte boundary, at most 7, so that the word loop reads aligned
    // memory.
    while (p < end && (reinterpret_cast<uintptr_t>(p) & 7) != 0)
        count += (*p++ & 0xC0) != 0x80;
    // A word at a time: a byte is a continuation byte when its top bits are 10.
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (end - p >= 8)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        // The shift brings each byte's bit 6 under its bit 7, so the high bit survives only for
        // 10xxxxxx. Four 2-byte characters in a word leave 4 bits set and add 8 - 4 = 4. Byte
        // order does not matter to the count.
        const uint64_t continuation = w & ~(w << 1) & kHigh;
        count += 8 - __builtin_popcountll(continuation);
        p += 8;
    }
    while (p < end)
        count += (*p++ & 0xC0) != 0x80;
    return count;
}

int32_t Utf8_Length(const char* text)
{
    return text == nullptr ? 0 : Utf8_LengthN(text, static_cast<int32_t>(std::strlen(text)));
}

int32_t Utf8_CompareN(const char* a, const char* b, int32_t n)
{
    int32_t compared = 0;
    for (;;)
    {
        const uint32_t ca = Utf8_GetChar(a);
        const uint32_t cb = Utf8_GetChar(b);
        ++compared;
        // A shorter text ends the loop through its 0, which differs from the other's code point;
        // testing ca alone for the end is enough, because equal values end together.
        if (ca != cb || ca == 0 || compared >= n)
            return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    }
}

namespace
{
// Code points past 0xFFFF pass unchanged, as wint_t may have only 16 bits. The mapping of towlower
// follows the C locale.
uint32_t LowerBmp(uint32_t c) { return c <= 0xFFFF ? static_cast<uint32_t>(std::towlower(static_cast<wint_t>(c))) : c; }
} // namespace

int32_t Utf8_CompareNoCase(const char* a, const char* b)
{
    for (;;)
    {
        const uint32_t ca = Utf8_GetChar(a);
        const uint32_t cb = Utf8_GetChar(b);
        // Lowering decides only whether a pair matches; the result is the difference of the
        // original code points, so "a" against "B" gives 97 - 66 = 31.
        if (LowerBmp(ca) != LowerBmp(cb) || ca == 0)
            return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    }
}

const char* Utf8_FindLastOf(const char* text, uint32_t c1, uint32_t c2)
{
    const char* found = nullptr;
    // Forward, so that walking never depends on where a sequence starts.
    for (const char* p = text; *p != '\0';)
    {
        const char* at = p;
        const uint32_t c = Utf8_GetChar(p);
        if (c == c1 || c == c2)
            found = at;
    }
    return found;
}

// 0 is not whitespace, so a loop that skips whitespace stops at the terminator. The set also takes
// in zero-width characters such as 0x200B and 0xFEFF.
bool Utf8_IsWhitespaceChar(uint32_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c)
    {
    case 0x85: case 0xA0: case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x2060: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200D;
    }
}

bool Utf8_IsWhitespace(const char* p) { return Utf8_IsWhitespaceChar(Utf8_DecodeAt(p)); }

bool Utf8_IsValid(const uint8_t* bytes, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte must be in
        // (which rules out overlong forms, surrogates and past U+10FFFF).
        size_t count = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            count = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            count = 3;
            // E0 9F would be an overlong form, ED A0 would start the surrogates at U+D800, and
            // below F4 90 would be U+110000.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            count = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        // The length test has to come first: it keeps the second byte, and those in the loop
        // below, inside the buffer.
        if (length - i < count || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < count; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        i += count;
    }
    return true;
}
