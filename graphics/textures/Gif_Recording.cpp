/*
 * Collects frames as giflib saved images and encodes them only when a recording is finished. A
 * script id is an index into g_recordings, and each open file carries the index of its output
 * buffer, through which giflib's writes reach the buffer manager. Adding a frame reads the surface
 * back, turns it into palette indices by the fixed cube or a learned palette, and hands raster and
 * palette to giflib. The quantiser and pixel scratch are shared by all recordings, so frames have
 * to be added one at a time.
 */
#include "graphics/textures/Gif_Recording.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "library/builtins/Gif_ColourCube.h"
#include "library/builtins/Gif_NeuQuant.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t kOutputBufferSize = 16384;
constexpr int32_t kRgba8Format = 6;
constexpr int32_t kDefaultSampleFactor = 10;

// A null file marks the slot as free.
struct Recording
{
    GifFileType* file = nullptr;
    // The screen colour map giflib copies when it writes the file; ours to free.
    ColorMapObject* globalMap = nullptr;
};

std::vector<Recording> g_recordings;

// Scratch reused across frames so that steady recording allocates only
// what giflib keeps.
NeuQuant g_quantiser;
std::vector<uint32_t> g_framePixels;

int32_t OutputBufferOf(const GifFileType* file)
{
    // UserData holds the buffer index itself cast to a pointer, as F_GifOpen passes it, so it must
    // never be dereferenced.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(file->UserData));
}

int WriteToBuffer(GifFileType* file, const GifByteType* data, int length)
{
    BufferManager_WriteBytes(OutputBufferOf(file), data, length);
    // giflib takes any count other than the requested length as a write error.
    return length;
}

// Returns the lowest free slot, or doubles the table: with four slots in use it grows to eight and
// returns 4. The slot is not reserved until a file is stored in it. Growing moves the recordings,
// so a pointer from Find must not be held across this call.
int32_t FreeSlot()
{
    for (size_t i = 0; i < g_recordings.size(); ++i)
        if (!g_recordings[i].file)
            return static_cast<int32_t>(i);
    const size_t first = g_recordings.size();
    g_recordings.resize(first == 0 ? 1 : first * 2);
    return static_cast<int32_t>(first);
}

Recording* Find(int32_t id)
{
    // The sign is tested first, because a negative id cast to size_t would become a huge index.
    if (id < 0 || static_cast<size_t>(id) >= g_recordings.size() || !g_recordings[id].file)
        return nullptr;
    return &g_recordings[id];
}

// In NeuQuant a factor of n samples about one pixel in n, so quality 3 learns from all pixels and
// quality 1 from about a thirtieth. Quality 0 is handled by the caller and does not get here.
int32_t SampleFactorFor(int32_t quality)
{
    switch (quality)
    {
    case 1: return 30;
    case 2: return 10;
    case 3: return 1;
    default: return kDefaultSampleFactor;
    }
}

// The source pixel landing on frame pixel (c, r), or false outside the surface.
struct SourceView
{
    const uint32_t* pixels;
    int32_t width, height, x, y;

    // With x = -2, frame column 0 falls outside the surface and column 2 shows surface column 0; a
    // positive x skips surface columns instead. When it returns false the pixel is left unwritten,
    // and both fill functions rely on that.
    bool At(int32_t c, int32_t r, uint32_t* pixel) const
    {
        const int32_t sx = x + c, sy = y + r;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height)
            return false;
        *pixel = pixels[static_cast<size_t>(sy) * width + sx];
        return true;
    }
};

// Frame pixels outside the surface keep the background index the caller filled the raster with.
void FillFromCube(const SourceView& source, int32_t width, int32_t height, uint8_t* raster)
{
    uint32_t pixel = 0;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            if (source.At(c, r, &pixel))
                raster[static_cast<size_t>(r) * width + c] = Gif_CubeIndexOf(pixel);
}

void FillLearned(const SourceView& source, int32_t width, int32_t height, int32_t sampleFactor, uint8_t* raster,
                 GifColorType* palette)
{
    const size_t count = static_cast<size_t>(width) * height;
    // Zeroed for every frame because the scratch still holds the previous one; pixels outside the
    // surface stay 0 and are learned and mapped as black.
    g_framePixels.assign(count, 0u);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            source.At(c, r, &g_framePixels[static_cast<size_t>(r) * width + c]);
    // Learning comes first, since both the palette and the mapping are drawn from its result.
    g_quantiser.Learn(g_framePixels.data(), static_cast<int32_t>(count), sampleFactor);
    g_quantiser.GetPalette(palette);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = g_framePixels[i];
        raster[i] = g_quantiser.Map(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
    }
}

// Loop forever, then the frame delay with no disposal and no transparency.
bool AddFrameExtensions(SavedImage* image, int32_t delay)
{
    static const char kLoopApplication[] = "NETSCAPE2.0";
    // Sub-block id 1, then a 16-bit repeat count, where 0 means without end.
    unsigned char loop[3] = {0x01, 0x00, 0x00};
    // The delay is in hundredths of a second, low byte first: 300 becomes 0x2C, 0x01. Just its low
    // 16 bits are stored. The last byte would be the transparent index, but the flag that enables
    // it is clear in the first byte.
    unsigned char control[4] = {0x00, static_cast<unsigned char>(delay & 0xFF),
                                static_cast<unsigned char>((delay >> 8) & 0xFF), 0xFF};
    // The order matters: the loop bytes are a continuation of the application block and must
    // follow it directly. The 11 is the length of the application name without its terminator.
    return GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11,
                                reinterpret_cast<unsigned char*>(const_cast<char*>(kLoopApplication))) == GIF_OK &&
           GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, 3,
                                loop) == GIF_OK &&
           GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE, 4,
                                control) == GIF_OK;
}

// Hands the raster (malloc'd, giflib frees it) to a new saved image.
bool AppendFrame(GifFileType* file, uint8_t* raster, const GifColorType* palette, int32_t delay)
{
    // giflib copies the colours, so the caller's palette may live on the stack.
    ColorMapObject* map = GifMakeMapObject(kGifPaletteSize, palette);
    if (!map)
        return false;
    SavedImage* image = GifMakeSavedImage(file, nullptr);
    if (!image)
    {
        // The map is not attached to an image yet, so nothing else would free it.
        GifFreeMapObject(map);
        return false;
    }
    image->ImageDesc.Left = 0;
    image->ImageDesc.Top = 0;
    image->ImageDesc.Width = file->SWidth;
    image->ImageDesc.Height = file->SHeight;
    image->ImageDesc.Interlace = false;
    // From here the map belongs to the saved image and is freed with it in Finish.
    image->ImageDesc.ColorMap = map;
    image->RasterBits = raster;
    return AddFrameExtensions(image, delay);
}

// Encodes the whole file into the recording's buffer and frees the slot;
// the buffer's index, or -1 for an invalid id.
int32_t Finish(int32_t id)
{
    Recording* recording = Find(id);
    if (!recording)
        return -1;
    // Read before encoding, because EGifSpew closes and frees the file that holds it; the saved
    // image list below is taken for the same reason.
    const int32_t buffer = OutputBufferOf(recording->file);
    // giflib's close frees the file and its copy of the screen map but
    // leaves the saved images, so they are freed here afterwards.
    GifFileType images{};
    images.SavedImages = recording->file->SavedImages;
    images.ImageCount = recording->file->ImageCount;
    EGifSpew(recording->file);
    GifFreeSavedImages(&images);
    GifFreeMapObject(recording->globalMap);
    *recording = Recording{};
    return buffer;
}
} // namespace

// Returns the new recording's id, or -1. The limit of 0xFFFF exists because GIF stores its
// dimensions in 16 bits.
LIBRARY_BUILTIN(F_GifOpen)
{
    RValue_FromReal(&result, -1.0);
    if (argc < 2)
        ReportError("gif_open: must specify dimensions for gif");
    const int32_t width = Arg_GetInt32(args, 0);
    const int32_t height = Arg_GetInt32(args, 1);
    const uint32_t background = argc > 2 ? static_cast<uint32_t>(Arg_GetInt32(args, 2)) : 0u;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return;
    // Stays free until the recording is stored at the end, so the failure paths have no slot to
    // give back.
    const int32_t slot = FreeSlot();
    const int32_t buffer = BufferManager_Create(kOutputBufferSize, BUFFER_GROW, 1);
    if (!BufferManager_Get(buffer))
        return;
    int error = 0;
    GifFileType* file = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(buffer)), WriteToBuffer, &error);
    ColorMapObject* globalMap = file ? GifMakeMapObject(kGifPaletteSize, Gif_CubeColours()) : nullptr;
    if (!globalMap)
    {
        if (file)
            EGifCloseFile(file, &error);
        BufferManager_Free(buffer);
        return;
    }
    file->SWidth = width;
    file->SHeight = height;
    file->SColorResolution = 8;
    // An index into the cube palette, which also fills each new raster before the surface is drawn
    // over it.
    file->SBackGroundColor = argc > 2 ? Gif_CubeIndexOf(background) : 0;
    file->SColorMap = globalMap;
    file->ExtensionBlockCount = 0;
    file->ExtensionBlocks = nullptr;
    g_recordings[slot] = Recording{file, globalMap};
    RValue_FromInt(&result, slot);
}

LIBRARY_BUILTIN(F_GifAddSurface)
{
    RValue_FromReal(&result, -1.0);
    Recording* recording = Find(Arg_GetInt32(args, 0));
    const int32_t surface = Arg_GetInt32(args, 1);
    const int32_t delay = Arg_GetInt32(args, 2);
    const int32_t x = argc > 3 ? Arg_GetInt32(args, 3) : 0;
    const int32_t y = argc > 4 ? Arg_GetInt32(args, 4) : 0;
    const int32_t quality = argc > 5 ? Arg_GetInt32(args, 5) : -1;
    TextureRecord* texture = GR_Surface_Exists(surface) ? GR_Surface_GetTextureRecord(surface) : nullptr;
    if (!recording || !texture)
        return;
    const int32_t format = GR_Surface_GetFormat(surface);
    if (format != kRgba8Format)
    {
        g_pMainConsole->Output("gif_add_surface - can't add surface with format %s, must be %s\n",
                               GR_Surface_FormatName(format), GR_Surface_FormatName(kRgba8Format));
        return;
    }
    GifFileType* file = recording->file;
    const int32_t width = file->SWidth, height = file->SHeight;
    const size_t count = static_cast<size_t>(width) * height;
    // Must come from malloc because giflib releases it with free; the surface pixels below belong
    // to the memory manager and go back there.
    auto* raster = static_cast<uint8_t*>(std::malloc(count));
    if (!raster)
        return;
    std::memset(raster, file->SBackGroundColor, count);

    const int32_t surfaceWidth = GR_Surface_GetWidth(surface), surfaceHeight = GR_Surface_GetHeight(surface);
    uint8_t* pixels = GR_Surface_Read(texture, 0, 0, surfaceWidth, surfaceHeight);
    RValue_FromReal(&result, 0.0);
    if (!pixels)
    {
        std::free(raster);
        return;
    }
    const SourceView source{reinterpret_cast<const uint32_t*>(pixels), surfaceWidth, surfaceHeight, x, y};
    GifColorType palette[kGifPaletteSize];
    // Only 0 selects the fixed cube; other values, including the default -1, learn a palette for
    // this frame.
    if (quality == 0)
    {
        FillFromCube(source, width, height, raster);
        std::memcpy(palette, Gif_CubeColours(), sizeof(palette));
    }
    else if (count < static_cast<size_t>(kNeuQuantMinPixels))
    {
        std::free(raster);
        MemoryManager::Free(pixels);
        ReportError("Gif too small");
    }
    else
        FillLearned(source, width, height, SampleFactorFor(quality), raster, palette);
    MemoryManager::Free(pixels);
    if (!AppendFrame(file, raster, palette, delay))
        RValue_FromReal(&result, -1.0);
}

// Ends the recording, so its id becomes invalid and may be handed out again by a later gif_open.
// The buffer is only a stop on the way to the file and is freed here.
LIBRARY_BUILTIN(F_GifSave)
{
    const int32_t buffer = Finish(Arg_GetInt32(args, 0));
    if (buffer < 0)
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    if (IBuffer* bytes = BufferManager_Get(buffer))
        bytes->SaveToFile(Arg_GetString(args, 1), 0, -1);
    BufferManager_Free(buffer);
    RValue_FromReal(&result, 0.0);
}

// Ends the recording like gif_save, but leaves the buffer to the script, which has to free it.
LIBRARY_BUILTIN(F_GifSaveBuffer) { RValue_FromInt(&result, Finish(Arg_GetInt32(args, 0))); }

void Gif_RegisterBuiltins()
{
    // gif_open accepts any count because its background is optional, and it tests argc itself.
    const LibraryBuiltinRow rows[] = {
        {"gif_add_surface", F_GifAddSurface, 3},
        {"gif_save", F_GifSave, 2},
        {"gif_save_buffer", F_GifSaveBuffer, 1},
        {"gif_open", F_GifOpen, kLibraryAnyArgumentCount},
    };
    Library_AddRows(rows);
}
