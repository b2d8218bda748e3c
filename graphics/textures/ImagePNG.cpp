/*
 * Reads PNG data from memory as 8-bit RGBA, into a block of its own, into a supplied block, or
 * only as far as the header. One routine serves all three; libpng errors and its own checks jump
 * back into it, where whatever the decoder owns is released. The shared entry point keeps its
 * decoder in a static, so its image lives until the matching free call, while the others use one
 * on the stack. Scaling runs afterwards, in place, by repeated halving.
 */
#include "graphics/textures/ImagePNG.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageLimits.h"
#include "graphics/textures/ImagePNGErrors.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

int32_t g_TextureScale = 1;

namespace
{

constexpr png_alloc_size_t kPngChunkMaxBytes = 8u << 20;

// libpng structures, the image and its row pointers, and the memory being
// read. Everything a long jump must see lives here, not in locals.
struct PNGDecoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    int width = -1;
    int height = -1;
    uint8_t* image = nullptr;
    // True only for a block the decoder allocated itself; a supplied block must survive
    // FreeDecoder.
    bool ownsImage = false;
    png_bytep* rows = nullptr;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t position = 0;
    bool failed = false;
};

// Non-null from a successful PNG_DecodeShared until PNG_FreeDecoder. No lock guards it.
PNGDecoder* s_shared = nullptr;

// Copies the requested bytes; a request past the end of the data is an error
// (a truncated file), never a read beyond it.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* d = static_cast<PNGDecoder*>(png_get_io_ptr(png));
    // position never exceeds length, so the subtraction cannot wrap, and png_error does not
    // return, so the copy runs only when enough bytes remain.
    if (count > d->length - d->position)
        png_error(png, "unexpected end of data");
    std::memcpy(out, d->data + d->position, count);
    d->position += static_cast<uint32_t>(count);
}

void DestroyStructures(PNGDecoder* d)
{
    if (d->png != nullptr)
        png_destroy_read_struct(&d->png, d->info ? &d->info : nullptr, d->endInfo ? &d->endInfo : nullptr);
    d->png = nullptr;
    d->info = nullptr;
    d->endInfo = nullptr;
    MemoryManager::Free(d->rows);
    d->rows = nullptr;
}

// Leaves width and height alone, because PNG_GetSize and PNG_DecodeInto read them after this call.
void FreeDecoder(PNGDecoder* d)
{
    DestroyStructures(d);
    if (d->ownsImage)
        MemoryManager::Free(d->image);
    d->image = nullptr;
}

// Every colour type ends as 8-bit RGBA.
void SetTransforms(png_structp png, png_infop info)
{
    // Type and depth are those stored in the file, so several steps can apply to one image: 4-bit
    // grey without tRNS is expanded to 8 bits, spread to RGB and given a filler byte.
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTRNS)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A tRNS chunk already produces the fourth channel, so the opaque filler is added only when
    // the file has no alpha of either kind.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTRNS)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
}

// Deflate expands at most 1032 times, so a file whose remaining bytes cannot
// hold the rows its header promises is refused before the image is allocated.
bool CompressedDataCanHold(uint64_t rowBytes, uint64_t height, uint64_t remaining)
{
    constexpr uint64_t kMaxDeflateRatio = 1032;
    const uint64_t rawBytes = rowBytes > 1 ? (rowBytes - 1) * height : 0;
    // For rowBytes 4001 and height 1000 the raw size is 4,000,000. With 3000 bytes remaining the
    // limit is 3,097,024 and the image is refused; with 4000 it is 4,129,024 and the image passes.
    return rawBytes <= remaining * kMaxDeflateRatio + 1024;
}

void ApplyGlobalScale(int* width, int* height, uint8_t* image)
{
    // A scale of 4 takes 100 x 60 to 50 x 30 and then 25 x 15. Halving stops early once a side is
    // below 2, so 64 x 2 at scale 8 ends as 32 x 1 and no side reaches 0.
    for (int s = g_TextureScale; s >= 2 && *width >= 2 && *height >= 2; s /= 2)
    {
        PNG_Downscale2x(*width / 2, *height / 2, image, *width, *height, image);
        *width /= 2;
        *height /= 2;
    }
}

// The shared body of every PNG read: header only, into a supplied block of
// suppliedSize bytes, or into a block of its own. Failure destroys the
// structures, sets the failure byte and prints the reason.
bool PNG_Decode(PNGDecoder* d, const uint8_t* data, uint32_t length, uint8_t* supplied, uint64_t suppliedSize,
    bool headerOnly)
{
    d->failed = false;
    d->width = d->height = -1;
    // The length test must precede png_sig_cmp, which reads 8 bytes.
    if (data == nullptr || length < 8 || png_sig_cmp(data, 0, 8) != 0)
    {
        g_pMainConsole->Output("Not a PNG\n");
        d->failed = true;
        return false;
    }
    d->data = data;
    d->length = length;
    // Reading starts behind the signature checked above; this offset must agree with the count
    // given to png_set_sig_bytes.
    d->position = 8;
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, PNG_OnError, PNG_OnWarning);
    if (d->png != nullptr)
        d->info = png_create_info_struct(d->png);
    if (d->info != nullptr)
        d->endInfo = png_create_info_struct(d->png);
    // The null test comes first so that png_jmpbuf is evaluated only when all the structures
    // exist. Every later png_error in this function lands here.
    if (d->endInfo == nullptr || setjmp(png_jmpbuf(d->png)))
    {
        FreeDecoder(d);
        d->failed = true;
        d->width = d->height = -1;
        g_pMainConsole->Output("ReadPNG :: a PNG error occured\n");
        return false;
    }

    png_set_read_fn(d->png, d, ReadFromMemory);
    png_set_sig_bytes(d->png, 8);
    png_set_user_limits(d->png, kImageMaxSide, kImageMaxSide);
    // Ancillary chunks (text, profiles) are allocated at their declared or
    // decompressed size: a damaged length must not ask for gigabytes.
    png_set_chunk_malloc_max(d->png, kPngChunkMaxBytes);
    png_read_info(d->png, d->info);
    const png_uint_32 w = png_get_image_width(d->png, d->info);
    const png_uint_32 h = png_get_image_height(d->png, d->info);
    if (!Image_SizeAllowed(w, h))
        png_error(d->png, "image too large");
    // Must run before SetTransforms and the info update: until then the row size describes the
    // rows as stored, not the expanded RGBA ones.
    if (!CompressedDataCanHold(png_get_rowbytes(d->png, d->info), h, d->length - d->position))
        png_error(d->png, "image larger than its data can hold");
    SetTransforms(d->png, d->info);
    png_read_update_info(d->png, d->info);
    // The row pointers below lie w * 4 bytes apart, so a 100-pixel row must take exactly 400 bytes
    // or libpng would write beyond it.
    if (png_get_rowbytes(d->png, d->info) != w * 4)
        png_error(d->png, "unexpected row size");
    d->width = static_cast<int>(w);
    d->height = static_cast<int>(h);
    // On success the structures stay allocated, and the caller releases them with FreeDecoder.
    if (headerOnly)
        return true;

    const uint64_t size = uint64_t(w) * h * 4;
    if (supplied != nullptr)
    {
        // The block must hold the full-size image even if the caller scales it down afterwards.
        if (suppliedSize < size)
            png_error(d->png, "supplied block too small");
        d->image = supplied;
        d->ownsImage = false;
    }
    else
    {
        d->image = static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
        d->ownsImage = true;
    }
    d->rows = static_cast<png_bytep*>(MemoryManager::Alloc(sizeof(png_bytep) * h, __FILE__, __LINE__, false));
    if (d->image == nullptr || d->rows == nullptr)
        png_error(d->png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y)
        d->rows[y] = d->image + uint64_t(y) * w * 4;
    // Handles all passes of an interlaced image itself, which is why it needs pointers to all the
    // rows at once.
    png_read_image(d->png, d->rows);
    return true;
}

} // namespace

bool PNG_GetSize(const uint8_t* data, uint32_t length, int* width, int* height)
{
    PNGDecoder d;
    const bool ok = PNG_Decode(&d, data, length, nullptr, 0, true);
    FreeDecoder(&d);
    *width = ok ? d.width : -1;
    *height = ok ? d.height : -1;
    return ok;
}

uint8_t* PNG_DecodeShared(const uint8_t* data, uint32_t length, int* width, int* height, bool scale)
{
    // While an image is held, the data, length and scale arguments of this call are ignored.
    if (s_shared != nullptr)
    {
        *width = s_shared->width;
        *height = s_shared->height;
        return s_shared->image;
    }
    s_shared = new PNGDecoder;
    if (!PNG_Decode(s_shared, data, length, nullptr, 0, false))
    {
        // PNG_Decode has left nothing allocated after a failure, so only the record itself remains
        // to be deleted.
        delete s_shared;
        s_shared = nullptr;
        *width = *height = -1;
        return nullptr;
    }
    // The decoder's own size is updated, so a repeated call reports the reduced dimensions.
    if (scale)
        ApplyGlobalScale(&s_shared->width, &s_shared->height, s_shared->image);
    *width = s_shared->width;
    *height = s_shared->height;
    return s_shared->image;
}

void PNG_FreeDecoder()
{
    if (s_shared == nullptr)
        return;
    FreeDecoder(s_shared);
    delete s_shared;
    s_shared = nullptr;
}

bool PNG_DecodeInto(const uint8_t* data, uint32_t length, uint8_t* pixels, uint64_t pixelsSize, int* width,
    int* height, bool scale)
{
    PNGDecoder d;
    const bool ok = PNG_Decode(&d, data, length, pixels, pixelsSize, false);
    FreeDecoder(&d);
    *width = ok ? d.width : -1;
    *height = ok ? d.height : -1;
    // The reduced image is packed at the start of pixels, and width and height then give its size;
    // the bytes behind it are leftovers.
    if (ok && scale)
        ApplyGlobalScale(width, height, pixels);
    return ok;
}

void PNG_Downscale2x(int newWidth, int newHeight, uint8_t* out, int width, int height, const uint8_t* in)
{
    // Both new sides must be at least 1 and at most half the old ones, so that the second row and
    // column stay inside the image. Going from 5 to 2 gives a step of 163840 (2.5), so x = 1 reads
    // columns 2 and 3.
    const uint32_t stepX = static_cast<uint32_t>((int64_t(width) << 16) / newWidth);
    const uint32_t stepY = static_cast<uint32_t>((int64_t(height) << 16) / newHeight);
    for (int y = 0; y < newHeight; ++y)
    {
        const uint64_t sy = (uint64_t(y) * stepY) >> 16;
        const uint8_t* row0 = in + sy * width * 4;
        const uint8_t* row1 = row0 + uint64_t(width) * 4;
        for (int x = 0; x < newWidth; ++x)
        {
            const uint64_t sx = (uint64_t(x) * stepX) >> 16;
            const uint8_t* a = row0 + sx * 4;
            const uint8_t* b = row1 + sx * 4;
            // The output offset never passes the offset being read, which is what allows out and
            // in to be the same block.
            uint8_t* o = out + (uint64_t(y) * newWidth + x) * 4;
            // The sum is at most 1020 and the shift rounds down: 10, 20, 30 and 41 give 101,
            // stored as 25.
            for (int ch = 0; ch < 4; ++ch)
                o[ch] = uint8_t((a[ch] + a[ch + 4] + b[ch] + b[ch + 4]) >> 2);
        }
    }
}
