// The image decoders as jobs on the job workers. Each queued decode owns one
// ImageDecodeJob record; the job decodes, hands the pixels (or null with
// -1, -1) to the callback, and frees the record. The pixel block belongs to
// the callback's receiver; the data block stays the caller's and must live
// until the callback.
#pragma once

#include <cstdint>

typedef void (*ImageDecodeCallback)(uint8_t* pixels, int width, int height, void* user, bool flag);

struct ImageDecodeJob
{
    const uint8_t* data;
    uint32_t length;
    uint8_t flag;
    ImageDecodeCallback callback;
    void* user;
};

// False when data, length or callback is missing or no job could be queued;
// token -1 queues the job without a task token. The PNG job applies the
// global texture scale when the flag is set; the GIF job always bleeds.
bool PNG_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag);
bool PackedImage_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user,
    int32_t token, bool flag);
bool GIF_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag);
bool JPEG_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag);

using ImageDecodeStarter = bool (*)(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user,
                                    int32_t token, bool flag);
// The decode starter for data by its first bytes, with the decoder's kind:
// PNG 1, packed page ("fioq", "2zoq") 2, GIF 3, JPEG 4; null (kind
// untouched) for anything else.
ImageDecodeStarter ImageDecode_StarterFor(const uint8_t* data, uint32_t length, int32_t* kind);

// The job bodies: decode the record's data, call back and free the record.
void ImageDecodeJob_PNG(ImageDecodeJob* job);
void ImageDecodeJob_Packed(ImageDecodeJob* job);
void ImageDecodeJob_GIF(ImageDecodeJob* job);
void ImageDecodeJob_JPEG(ImageDecodeJob* job);
