/*
 * Decodes the first image of a GIF held in memory into an RGBA block the size of the logical
 * screen, or reports that size alone. giflib pulls its bytes through a callback over a cursor, so
 * records are consumed strictly in file order: extensions up to the first descriptor, that image's
 * raster, then the rest up to the trailer. The later records are decoded only to prove the file
 * whole, and damage there discards the finished picture too. Colour bleeding comes last and needs
 * only the pixel block.
 */
#include "graphics/textures/ImageGIF.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageLimits.h"

#include <cstring>
#include <gif_lib.h>

namespace
{

// The cursor giflib reads through. It sits on the stack of the function that opened the GIF, so
// the handle must be closed before that function returns.
struct MemoryInput
{
    const uint8_t* data;
    uint32_t length;
    uint32_t position;
};

// Delivers the requested bytes only when that many remain, else none.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    // position never exceeds length, so the subtraction cannot wrap. With length 10 and position
    // 8, a request for 4 finds 2 left and returns 0, which giflib takes as a failed read.
    if (count < 0 || static_cast<uint32_t>(count) > in->length - in->position)
        return 0;
    std::memcpy(out, in->data + in->position, static_cast<size_t>(count));
    in->position += static_cast<uint32_t>(count);
    return count;
}

GifFileType* Open(MemoryInput* in)
{
    int error = 0;
    // DGifOpen already reads the header and the screen descriptor, so SWidth and SHeight can be
    // used as soon as it succeeds.
    return DGifOpen(in, ReadFromMemory, &error);
}

void Close(GifFileType* gif)
{
    int error = 0;
    DGifCloseFile(gif, &error);
}

// Reads one extension record; a graphic-control block with its
// transparency bit set gives the transparent index.
bool ReadExtension(GifFileType* gif, int* transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    // block[0] is the byte count and the data follow it: the bytes 4, 1, 0, 0, 7 have the low flag
    // bit set and make index 7 transparent.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 1))
        *transparent = block[4];
    // The remaining sub-blocks are drained even when unwanted; otherwise the next record type
    // would be read from the middle of this extension.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// Reads the records up to the first image descriptor, taking the transparent
// index from the graphic-control extensions met on the way (the last one with
// its transparency bit set wins). False at an error or when no image follows.
bool ReadToFirstImage(GifFileType* gif, int* transparent)
{
    *transparent = -1;
    for (;;)
    {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        if (!ReadExtension(gif, transparent))
            return false;
    }
}

void WriteRow(const GifByteType* line, int y, const GifImageDesc& frame, const ColorMapObject* map, int transparent,
    uint8_t* out, int screenWidth, int screenHeight)
{
    // A frame may overhang the screen: with Top 90 and a screen 100 high, frame rows from 10 on
    // are dropped.
    const int sy = frame.Top + y;
    if (sy < 0 || sy >= screenHeight)
        return;
    for (int x = 0; x < frame.Width; ++x)
    {
        const int sx = frame.Left + x;
        if (sx >= screenWidth)
            break;
        uint8_t* p = out + (uint64_t(sy) * screenWidth + sx) * 4;
        const int index = line[x];
        // A pixel may name an index beyond a short colour map; it turns black instead of reading
        // past Colors.
        if (index < map->ColorCount)
        {
            p[0] = map->Colors[index].Red;
            p[1] = map->Colors[index].Green;
            p[2] = map->Colors[index].Blue;
        }
        else
        {
            p[0] = p[1] = p[2] = 0;
        }
        // transparent is -1 when no index was given, and a line byte can never equal that.
        p[3] = index == transparent ? 0 : 255;
    }
}

// Reads the current image's raster row by row (interlaced images in their
// four passes) into the screen block; without a colour map it only reads.
bool ReadRaster(GifFileType* gif, const ColorMapObject* map, int transparent, uint8_t* out)
{
    const GifImageDesc& frame = gif->Image;
    auto* line = static_cast<GifByteType*>(MemoryManager::Alloc(frame.Width, __FILE__, __LINE__, false));
    if (line == nullptr)
        return false;
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    bool ok = true;
    // An interlaced image 10 rows high arrives as rows 0 and 8, then 4, then 2 and 6, then 1, 3,
    // 5, 7 and 9; y is the row's place in the picture, not its order of arrival.
    for (int pass = 0; pass < passes && ok; ++pass)
    {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int y = start; y < frame.Height && ok; y += step)
        {
            // The row is fetched even if it will not be drawn, because giflib decodes the raster
            // in sequence.
            ok = DGifGetLine(gif, line, frame.Width) != GIF_ERROR;
            if (ok && map != nullptr)
                WriteRow(line, y, frame, map, transparent, out, gif->SWidth, gif->SHeight);
        }
    }
    MemoryManager::Free(line);
    return ok;
}

// Reads the records after the first image up to the trailer, decoding each
// later frame's raster line by line without keeping it, so that the file
// fails as a whole at damage anywhere in it.
bool ReadRest(GifFileType* gif)
{
    // Takes the transparent indices of later frames, so that they cannot affect the picture
    // already drawn.
    int ignored = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            return true;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif, &ignored))
                return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR ||
            !Image_SizeAllowed(gif->Image.Width, gif->Image.Height) || !ReadRaster(gif, nullptr, -1, nullptr))
            return false;
    }
}

} // namespace

bool GIF_GetSize(const uint8_t* data, uint32_t length, int* width, int* height)
{
    if (data == nullptr)
        return false;
    MemoryInput in{data, length, 0};
    GifFileType* gif = Open(&in);
    if (gif == nullptr)
        return false;
    *width = gif->SWidth;
    *height = gif->SHeight;
    Close(gif);
    return true;
}

uint8_t* GIF_Decode(const uint8_t* data, uint32_t length, int* width, int* height, bool, bool bleed)
{
    if (data == nullptr)
        return nullptr;
    MemoryInput in{data, length, 0};
    GifFileType* gif = Open(&in);
    if (gif == nullptr)
    {
        g_pMainConsole->Output("ReadGIF :: a GIF error occured\n");
        return nullptr;
    }
    int transparent = -1;
    uint8_t* out = nullptr;
    // The order matters: the screen size is checked before its block is allocated, and
    // ReadToFirstImage must fill gif->Image before that size can be checked.
    if (Image_SizeAllowed(gif->SWidth, gif->SHeight) && ReadToFirstImage(gif, &transparent) &&
        Image_SizeAllowed(gif->Image.Width, gif->Image.Height))
    {
        const uint64_t size = uint64_t(gif->SWidth) * gif->SHeight * 4;
        // WriteRow touches only pixels the frame covers, so the rest of the screen keeps whatever
        // this block starts with.
        out = static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, true));
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        if (out != nullptr && (!ReadRaster(gif, map, transparent, out) || !ReadRest(gif))) {
            MemoryManager::Free(out);
            out = nullptr;
        }
    }
    if (out == nullptr)
    {
        g_pMainConsole->Output("ReadGIF :: a GIF error occured\n");
        Close(gif);
        return nullptr;
    }
    *width = gif->SWidth;
    *height = gif->SHeight;
    Close(gif);
    if (bleed)
        GIF_BleedTransparent(out, *width, *height);
    return out;
}

void GIF_BleedTransparent(uint8_t* pixels, int width, int height)
{
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = pixels + (uint64_t(y) * width + x) * 4;
            // Only pixels with alpha 0 are changed and their alpha stays 0, so one filled earlier
            // never serves as a source and the visiting order does not affect the result.
            if (p[3] != 0)
                continue;
            uint32_t sum[3] = {0, 0, 0};
            uint32_t count = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny)
            {
                for (int nx = x - 1; nx <= x + 1; ++nx)
                {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const uint8_t* q = pixels + (uint64_t(ny) * width + nx) * 4;
                    if (q[3] == 0)
                        continue;
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                    ++count;
                }
            }
            // Without an opaque neighbour the colour stays as it was, which also keeps the
            // division below from dividing by zero.
            if (count == 0)
                continue;
            // Three opaque neighbours with reds 100, 200 and 50 sum to 350 and give 116, since the
            // division drops the remainder.
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = uint8_t(sum[ch] / count);
        }
    }
}
