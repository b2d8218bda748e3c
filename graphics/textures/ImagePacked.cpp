/*
 * Decodes packed texture pages into 4-byte pixels. PackedImage_Decode checks the header and the
 * size limits, unpacks a "2zoq" body into a temporary "fioq" image through Unpack2zoq, then
 * allocates the output and lets PackedImage_RunStream fill it. The lengths in the data are not
 * relied on: StreamCanHold and the per-pixel byte limit reject impossible sizes before a large
 * block is allocated. Blocks come from MemoryManager, and each failure path frees what it had
 * allocated.
 */
#include "graphics/textures/ImagePacked.h"

#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageLimits.h"

#include <bzlib.h>
#include <cstring>

namespace
{

// Assembles the value low byte first whatever the host's byte order, and needs no alignment of p.
// The casts keep the shift by 24 out of signed int.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Sign-extends the low `bits` bits of v.
int SignExtend(uint32_t v, int bits)
{
    // Flipping the sign bit and subtracting it again maps the upper half of the range to
    // negatives: with 2 bits, 3 becomes 1 - 2 = -1 and 2 becomes 0 - 2 = -2, while 1 becomes 3 - 2
    // = 1.
    const uint32_t sign = 1u << (bits - 1);
    return int(v ^ sign) - int(sign);
}

// The longest run (8224 pixels) costs two bytes: no honest stream yields more
// pixels per byte than this.
constexpr uint64_t kMaxPixelsPerByte = 8224 / 2;

// A "fioq" pixel costs at most five bytes (a literal of all four channels).
constexpr uint64_t kMaxBytesPerPixel = 5;

// A 100-byte stream, for example, may claim up to 411200 pixels.
bool StreamCanHold(uint64_t streamBytes, uint64_t pixels) { return pixels <= streamBytes * kMaxPixelsPerByte; }

} // namespace

bool PackedImage_GetSize(const uint8_t* data, uint32_t length, int* width, int* height)
{
    // Eight bytes cover both size fields. The magic and the size limits are left to
    // PackedImage_Decode, which may still refuse the data.
    if (data == nullptr || length < 8)
        return false;
    *width = ReadU16(data + 4);
    *height = ReadU16(data + 6);
    return true;
}

bool PackedImage_RunStream(const uint8_t* in, uint64_t length, uint8_t* out, uint64_t pixelCount)
{
    // Empty slots are transparent black, so an index operation on a slot not yet written yields
    // (0, 0, 0, 0).
    uint8_t index[64][4] = {};
    // Differences and partial literals build on the previous pixel, so decoding starts from a
    // fixed one, opaque black.
    uint8_t c[4] = {0, 0, 0, 255};
    const uint8_t* const end = in + length;
    uint64_t written = 0;

    // Keeps written at or below pixelCount, so the subtraction cannot wrap.
    auto emit = [&](uint64_t count) {
        if (count > pixelCount - written)
            count = pixelCount - written; // a run past the last pixel is clipped
        for (uint64_t i = 0; i < count; ++i, ++written)
            std::memcpy(out + written * 4, c, 4);
    };

    while (written < pixelCount)
    {
        if (in == end)
            return false;
        const uint8_t op = *in++;
        if (op < 0x40)
        {
            // An index or run pixel skips the table update at the end of the loop.
            std::memcpy(c, index[op], 4);
            emit(1);
            continue;
        }
        if (op < 0x60)
        {
            // Short run of 1 to 32 copies of the current pixel.
            emit((op & 0x1F) + 1);
            continue;
        }
        if (op < 0x80)
        {
            if (in == end)
                return false;
            // Long run of 33 to 8224 copies: 0x61 followed by 0x02 gives 258 + 33 = 291.
            emit(((uint32_t(op & 0x1F) << 8) | *in++) + 33);
            continue;
        }
        if (op < 0xC0)
        {
            // Two bits per colour, -2 to 1, alpha kept: 0xB4 lowers red by one, raises green by
            // one and leaves blue. The cast back to a byte makes sums wrap modulo 256, so 0 - 1 is
            // 255.
            c[0] = uint8_t(c[0] + SignExtend(op >> 4 & 3, 2));
            c[1] = uint8_t(c[1] + SignExtend(op >> 2 & 3, 2));
            c[2] = uint8_t(c[2] + SignExtend(op & 3, 2));
        }
        else if (op < 0xE0)
        {
            if (end - in < 1)
                return false;
            const uint8_t b = *in++;
            // Red moves by -16 to 15, green and blue by -8 to 7.
            c[0] = uint8_t(c[0] + SignExtend(op & 0x1F, 5));
            c[1] = uint8_t(c[1] + SignExtend(b >> 4, 4));
            c[2] = uint8_t(c[2] + SignExtend(b & 0x0F, 4));
        }
        else if (op < 0xF0)
        {
            if (end - in < 2)
                return false;
            const uint8_t b1 = in[0], b2 = in[1];
            in += 2;
            // Twenty bits, four from op and sixteen from the two bytes, split into 5-bit
            // differences for red, green, blue and alpha.
            c[0] = uint8_t(c[0] + SignExtend(uint32_t(op & 0x0F) << 1 | b1 >> 7, 5));
            c[1] = uint8_t(c[1] + SignExtend(b1 >> 2 & 0x1F, 5));
            c[2] = uint8_t(c[2] + SignExtend(uint32_t(b1 & 3) << 3 | b2 >> 5, 5));
            c[3] = uint8_t(c[3] + SignExtend(b2 & 0x1F, 5));
        }
        else
        {
            for (int ch = 0; ch < 4; ++ch)
            {
                // Bits 8, 4, 2 and 1 announce red, green, blue and alpha: 0xF9 is followed by a
                // red and an alpha byte, and the other channels keep their values.
                if (!(op & (8 >> ch)))
                    continue;
                if (in == end)
                    return false;
                c[ch] = *in++;
            }
        }
        // The slot depends on the pixel alone and a newcomer overwrites its holder, so the table
        // must be updated for exactly these operations or later index operations pick wrong
        // colours.
        std::memcpy(index[(c[0] ^ c[1] ^ c[2] ^ c[3]) & 63], c, 4);
        emit(1);
    }
    return true;
}

namespace
{

// Unpacks the bzip2 stream of a "2zoq" image into a new block holding a
// "fioq" image; null on any bzip2 error or an implausible unpacked length.
uint8_t* Unpack2zoq(const uint8_t* data, uint32_t length, uint64_t pixels, uint32_t* unpackedLength)
{
    const uint32_t claimed = ReadU32(data + 8);
    // The first test also keeps the subtraction in StreamCanHold's argument from wrapping.
    if (claimed < kPackedHeaderSize || claimed > kPackedHeaderSize + pixels * kMaxBytesPerPixel ||
        !StreamCanHold(claimed - kPackedHeaderSize, pixels))
        return nullptr;
    auto* unpacked = static_cast<uint8_t*>(MemoryManager::Alloc(claimed, __FILE__, __LINE__, false));
    if (unpacked == nullptr)
        return nullptr;
    // Goes in as the capacity of the block and comes back as the bytes written, which may be fewer
    // than claimed. Output that does not fit is a bzip2 error.
    unsigned int destLength = claimed;
    const int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(unpacked), &destLength,
        const_cast<char*>(reinterpret_cast<const char*>(data + kPackedHeaderSize)), length - kPackedHeaderSize,
        1, 0);
    if (rc != BZ_OK)
    {
        MemoryManager::Free(unpacked);
        return nullptr;
    }
    *unpackedLength = destLength;
    return unpacked;
}

} // namespace

uint8_t* PackedImage_Decode(const uint8_t* data, uint32_t length, int* width, int* height)
{
    if (data == nullptr || length < kPackedHeaderSize)
        return nullptr;
    const uint32_t magic = ReadU32(data);
    if (magic != kPackedMagicFioq && magic != kPackedMagic2zoq)
        return nullptr;
    const int w = ReadU16(data + 4);
    const int h = ReadU16(data + 6);
    if (!Image_SizeAllowed(w, h))
        return nullptr;
    const uint64_t pixels = uint64_t(w) * uint64_t(h);

    const uint8_t* image = data;
    uint32_t imageLength = length;
    uint8_t* unpacked = nullptr;
    if (magic == kPackedMagic2zoq)
    {
        // On success imageLength becomes the unpacked length, so the checks below apply to the
        // inner image.
        unpacked = Unpack2zoq(data, length, pixels, &imageLength);
        if (unpacked == nullptr)
            return nullptr;
        image = unpacked;
    }

    // The inner image must be a "fioq" of the size the outer header promised.
    uint8_t* out = nullptr;
    if (imageLength >= kPackedHeaderSize && ReadU32(image) == kPackedMagicFioq && ReadU16(image + 4) == w &&
        ReadU16(image + 6) == h && StreamCanHold(imageLength - kPackedHeaderSize, pixels))
    {
        out = static_cast<uint8_t*>(MemoryManager::Alloc(pixels * 4, __FILE__, __LINE__, false));
        if (out != nullptr &&
            !PackedImage_RunStream(image + kPackedHeaderSize, imageLength - kPackedHeaderSize, out, pixels))
        {
            MemoryManager::Free(out);
            out = nullptr;
        }
    }
    // Freed only now because image may point into it. It is null for a plain "fioq" image.
    MemoryManager::Free(unpacked);
    if (out != nullptr)
    {
        *width = w;
        *height = h;
    }
    return out;
}
