/*
 * Encodes RGBA pixels as a PNG in a growing memory block and can pass the finished bytes on to the
 * save-file writer. libpng delivers its output through a callback that appends to the writer
 * record, and an error jumps back into the encoder, which logs a message chosen by the stage
 * reached. Cleanup is left to the caller of the encoder, which keeps the output only on success.
 */
#include "graphics/textures/ImagePNGWrite.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageLimits.h"
#include "graphics/textures/ImagePNGErrors.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace
{

// The growing output and the stage reached, kept out of locals so that a
// long jump from libpng sees them.
struct PNGWriter
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    uint8_t* out = nullptr;
    uint64_t size = 0;
    uint64_t capacity = 0;
    // Index into kStageErrors; it must be advanced before the libpng calls of each stage for the
    // log to name the right one.
    int stage = 0;
};

const char* const kStageErrors[] = {
    "[write_png_file] Error during init_io\n",
    "[write_png_file] Error during writing header\n",
    "[write_png_file] Error during writing bytes",
    "[write_png_file] Error during end of write",
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* w = static_cast<PNGWriter*>(png_get_io_ptr(png));
    if (w->size + count > w->capacity)
    {
        uint64_t capacity = w->capacity ? w->capacity * 2 : 4096;
        // Doubling continues until the request fits: with 4096 bytes used and 5000 more arriving,
        // 9096 are needed, so 8192 is passed over and 16384 chosen.
        while (capacity < w->size + count)
            capacity *= 2;
        void* grown = MemoryManager::ReAlloc(w->out, capacity, __FILE__, __LINE__);
        // w->out still holds the old block at this point, so DestroyWriter can free it after the
        // jump.
        if (grown == nullptr)
            png_error(png, "out of memory");
        w->out = static_cast<uint8_t*>(grown);
        w->capacity = capacity;
    }
    std::memcpy(w->out + w->size, data, count);
    w->size += count;
}

void DestroyWriter(PNGWriter* w, bool keepOutput)
{
    if (w->png != nullptr)
        png_destroy_write_struct(&w->png, w->info ? &w->info : nullptr);
    MemoryManager::Free(w->rows);
    w->rows = nullptr;
    if (!keepOutput)
    {
        MemoryManager::Free(w->out);
        w->out = nullptr;
    }
}

bool Encode(PNGWriter* w, const uint8_t* pixels, int width, int height)
{
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PNG_OnError, PNG_OnWarning);
    if (w->png == nullptr)
    {
        g_pMainConsole->Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    w->info = png_create_info_struct(w->png);
    if (w->info == nullptr)
    {
        g_pMainConsole->Output("[write_png_file] png_create_info_struct failed\n");
        return false;
    }
    // Armed only once both structures exist; the earlier failures return directly. Nothing is
    // released here, since PNG_Encode calls DestroyWriter in either case.
    if (setjmp(png_jmpbuf(w->png)))
    {
        g_pMainConsole->Output("%s", kStageErrors[w->stage]);
        return false;
    }
    png_set_write_fn(w->png, w, WriteToMemory, nullptr);

    w->stage = 1;
    png_set_IHDR(w->png, w->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w->png, w->info);

    w->stage = 2;
    w->rows = static_cast<png_bytep*>(MemoryManager::Alloc(sizeof(png_bytep) * height, __FILE__, __LINE__, false));
    if (w->rows == nullptr)
        png_error(w->png, "out of memory");
    // The rows are taken as tightly packed, width * 4 bytes each; the cast is needed only because
    // libpng's row type is not const.
    for (int y = 0; y < height; ++y)
        w->rows[y] = const_cast<png_bytep>(pixels) + uint64_t(y) * width * 4;
    png_write_image(w->png, w->rows);

    w->stage = 3;
    png_write_end(w->png, nullptr);
    return true;
}

} // namespace

uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, uint64_t* size)
{
    if (pixels == nullptr || !Image_SizeAllowed(width, height))
        return nullptr;
    PNGWriter w;
    const bool ok = Encode(&w, pixels, width, height);
    // The structures and row table go in both cases, while the output block is kept only on
    // success and then belongs to the caller. w.size remains valid for the line below.
    DestroyWriter(&w, ok);
    *size = ok ? w.size : 0;
    return ok ? w.out : nullptr;
}

int write_png_file(const char* name, const uint8_t* pixels, int width, int height)
{
    // A size the encoder refuses is one that writing the header rejects.
    if (!Image_SizeAllowed(width, height)) {
        g_pMainConsole->Output("%s", kStageErrors[1]);
        return 0;
    }
    uint64_t size = 0;
    // Null pixels also end here with a null result, and then no file is written.
    uint8_t* file = PNG_Encode(pixels, width, height, &size);
    if (file == nullptr)
        return 0;
    // The builtins that save images ignore the result, so the log says it.
    const bool written = LoadSave_WriteSaveFileOrWarn(name, file, static_cast<int32_t>(size));
    // The encoded block is freed whether or not the save succeeded.
    MemoryManager::Free(file);
    return written ? 1 : 0;
}
