/*
 * Turns JPEG data in memory into four bytes per pixel, or reports its dimensions, using libjpeg
 * with its own error, source and progress hooks. Both entry points allocate a decoder, arm setjmp
 * on it, then create the decompressor, read the header and, for a full decode, read the image.
 * Fatal errors and the refusals made here jump back to that point, where the message is printed
 * and the decoder destroyed. The steps therefore return only on success and need no result codes.
 */
#include "graphics/textures/ImageJPEG.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageLimits.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace
{

// Progressive files may carry any number of scans, each one a full pass over
// the coefficients; a file with more than this is refused as hostile.
constexpr int kMaxScans = 256;

// libjpeg's own working memory (a progressive image keeps every coefficient);
// beyond it decoding fails instead of exhausting the process.
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

// The decompressor and everything a long jump must see, kept on the heap so
// that no local is clobbered by the jump.
struct JPEGDecoder
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    bool created = false;
    // Set by FillInput once the real data has run out; ReadHeader then stops looking for an image.
    bool exhausted = false;
    uint8_t* scanline = nullptr;
    uint8_t* out = nullptr;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

JPEGDecoder* DecoderOf(j_common_ptr cinfo) { return static_cast<JPEGDecoder*>(cinfo->client_data); }

// libjpeg requires that this hook never returns. The text is formatted before the jump, while the
// error state it is built from is still intact.
void OnFatalError(j_common_ptr cinfo)
{
    JPEGDecoder* d = DecoderOf(cinfo);
    cinfo->err->format_message(cinfo, d->message);
    longjmp(d->jump, 1);
}

// Ends decoding with our own reason through the same path as libjpeg's errors.
[[noreturn]] void Fail(JPEGDecoder* d, const char* reason)
{
    std::snprintf(d->message, sizeof(d->message), "%s", reason);
    longjmp(d->jump, 1);
}

void OnMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    g_pDebugConsole->Output("libjpeg: %s\n", text);
}

void OnProgress(j_common_ptr cinfo)
{
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 257 is the first to be refused; the jump leaves libjpeg in the middle of its pass, and
    // Destroy then cleans up.
    if (dinfo->input_scan_number > kMaxScans)
        Fail(DecoderOf(cinfo), "too many scans");
}

// Create has already pointed the source at the data. libjpeg calls this hook again for each new
// header read, so rewinding here would make ReadHeader meet the same tables block repeatedly.
void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole data is the buffer from the start; asking for more means the
// data ended early, so an end-of-image marker stands in for the rest.
boolean FillInput(j_decompress_ptr cinfo)
{
    JPEGDecoder* d = DecoderOf(reinterpret_cast<j_common_ptr>(cinfo));
    WARNMS(cinfo, JWRN_JPEG_EOF);
    d->exhausted = true;
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    // The skip is capped at what is left: a skip of 100 with 10 bytes remaining consumes 10, and
    // the next read goes through FillInput.
    const size_t skip = static_cast<size_t>(count) < src->bytes_in_buffer ? static_cast<size_t>(count)
                                                                           : src->bytes_in_buffer;
    src->next_input_byte += skip;
    src->bytes_in_buffer -= skip;
}

void Create(JPEGDecoder* d, const uint8_t* data, uint32_t length)
{
    d->cinfo.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = OnFatalError;
    d->errors.output_message = OnMessage;
    // Both err and client_data must be in place before the create call, since an error inside it
    // already uses them; libjpeg keeps these two when it clears the structure.
    d->cinfo.client_data = d;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->source.init_source = InitSource;
    d->source.fill_input_buffer = FillInput;
    d->source.skip_input_data = SkipInput;
    d->source.resync_to_restart = jpeg_resync_to_restart;
    d->source.term_source = TermSource;
    d->source.next_input_byte = data;
    d->source.bytes_in_buffer = length;
    // The source, memory limit and progress hook are attached only after creation, which clears
    // those fields and sets up the memory manager.
    d->cinfo.src = &d->source;
    d->cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    d->progress.progress_monitor = OnProgress;
    d->cinfo.progress = &d->progress;
}

// Reads past any tables-only header (a shared tables block may precede the
// image) and fixes the output colour space; throws through the error manager.
void ReadHeader(JPEGDecoder* d)
{
    // FALSE makes a tables-only stream return a code instead of raising an error; its tables stay
    // in cinfo for the image that follows.
    int rc = jpeg_read_header(&d->cinfo, FALSE);
    while (rc == JPEG_HEADER_TABLES_ONLY && !d->exhausted)
        rc = jpeg_read_header(&d->cinfo, FALSE);
    if (rc != JPEG_HEADER_OK)
        Fail(d, "no image in the data");
    // YCbCr takes the default branch and comes out as RGB, while YCCK is converted to CMYK. An
    // unknown space keeps its components as stored, so only the counts ExpandScanline can handle
    // may pass.
    switch (d->cinfo.jpeg_color_space)
    {
    case JCS_GRAYSCALE:
        d->cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d->cinfo.out_color_space = JCS_CMYK;
        break;
    case JCS_UNKNOWN:
        if (d->cinfo.num_components != 1 && d->cinfo.num_components != 3 && d->cinfo.num_components != 4)
            Fail(d, "unsupported component count");
        break;
    default:
        d->cinfo.out_color_space = JCS_RGB;
        break;
    }
    if (!Image_SizeAllowed(d->cinfo.image_width, d->cinfo.image_height))
        Fail(d, "image too large");
    // Computes the output size without starting decompression, which is all JPEG_GetSize needs.
    // The colour space must be chosen first, as the output component count depends on it.
    jpeg_calc_output_dimensions(&d->cinfo);
}

void Destroy(JPEGDecoder* d)
{
    if (d->created)
        jpeg_destroy_decompress(&d->cinfo);
    MemoryManager::Free(d->scanline);
    // JPEG_Decode clears this pointer on success, so only a block that was never handed over is
    // freed here.
    MemoryManager::Free(d->out);
    delete d;
}

void ExpandScanline(const uint8_t* in, uint8_t* out, JDIMENSION width, int components)
{
    for (JDIMENSION x = 0; x < width; ++x, out += 4, in += components)
    {
        if (components == 1)
        {
            out[0] = out[1] = out[2] = in[0];
            out[3] = 255;
        }
        else if (components == 3)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
        else
        {
            // The fourth channel lands in the alpha byte, so for CMYK data that byte is an ink
            // value, not opacity.
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = in[3];
        }
    }
}

void DecodeImage(JPEGDecoder* d)
{
    // For a multi-scan file this call absorbs all the scans, with OnProgress invoked along the
    // way.
    jpeg_start_decompress(&d->cinfo);
    const JDIMENSION w = d->cinfo.output_width;
    const JDIMENSION h = d->cinfo.output_height;
    const int components = d->cinfo.output_components;
    if (!Image_SizeAllowed(w, h))
        Fail(d, "image too large");
    if (components != 1 && components != 3 && components != 4)
        Fail(d, "unsupported component count");
    // Both blocks are stored in the decoder at once, so that a jump out of a later libjpeg call
    // still lets Destroy free them.
    d->scanline = static_cast<uint8_t*>(MemoryManager::Alloc(uint64_t(w) * components, __FILE__, __LINE__, false));
    d->out = static_cast<uint8_t*>(MemoryManager::Alloc(uint64_t(w) * h * 4, __FILE__, __LINE__, false));
    if (d->scanline == nullptr || d->out == nullptr)
        Fail(d, "out of memory");
    while (d->cinfo.output_scanline < h)
    {
        JSAMPROW row = d->scanline;
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const JDIMENSION y = d->cinfo.output_scanline;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1)
            Fail(d, "no scanline read");
        ExpandScanline(d->scanline, d->out + uint64_t(y) * w * 4, w, components);
    }
    // Reads on to the end-of-image marker; a fatal error here still jumps and discards the
    // completed picture.
    jpeg_finish_decompress(&d->cinfo);
}

} // namespace

bool JPEG_GetSize(const uint8_t* data, uint32_t length, int* width, int* height)
{
    *width = *height = -1;
    if (data == nullptr || length == 0)
        return false;
    JPEGDecoder* d = new JPEGDecoder;
    // d is not changed after this point, so its value is still defined when a jump comes back
    // here.
    if (setjmp(d->jump))
    {
        g_pDebugConsole->Output("JPEG_GetSize :: %s\n", d->message);
        Destroy(d);
        return false;
    }
    Create(d, data, length);
    ReadHeader(d);
    *width = static_cast<int>(d->cinfo.output_width);
    *height = static_cast<int>(d->cinfo.output_height);
    Destroy(d);
    return true;
}

uint8_t* JPEG_Decode(const uint8_t* data, uint32_t length, int* width, int* height)
{
    if (data == nullptr || length == 0)
        return nullptr;
    JPEGDecoder* d = new JPEGDecoder;
    if (setjmp(d->jump))
    {
        g_pMainConsole->Output("ReadJPEG :: %s\n", d->message);
        Destroy(d);
        return nullptr;
    }
    Create(d, data, length);
    ReadHeader(d);
    DecodeImage(d);
    *width = static_cast<int>(d->cinfo.output_width);
    *height = static_cast<int>(d->cinfo.output_height);
    uint8_t* out = d->out;
    // Ownership passes to the caller, so the pointer is cleared before Destroy would free the
    // block.
    d->out = nullptr;
    Destroy(d);
    return out;
}
