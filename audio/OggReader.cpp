/*
 * Lets the Vorbis decoder read from a block of memory through stdio-like callbacks, and wraps a
 * few decoder calls. The callbacks keep their state in the reader's position, so the reader and
 * its bytes must stay in place from Ogg_OpenMemory until ov_clear.
 */
#include "audio/OggReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<OggMemoryReader*>(source);
    if (size == 0 || reader->position >= reader->size)
        return 0;
    // A request past the end is shortened: with 100 bytes left, asking for 4096 items of size 1
    // copies 100 bytes and returns 100.
    const size_t bytes = std::min(size * count, reader->size - reader->position);
    std::memcpy(out, reader->data + reader->position, bytes);
    reader->position += bytes;
    return bytes / size;
}

// A position beyond the data stops at the end and reports failure.
int SeekMemory(void* source, ogg_int64_t offset, int origin)
{
    auto* reader = static_cast<OggMemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->size);
    ogg_int64_t target = offset;
    if (origin == SEEK_CUR)
        target = static_cast<ogg_int64_t>(reader->position) + offset;
    else if (origin == SEEK_END)
        target = size - offset;
    if (target < 0 || target > size) {
        reader->position = reader->size;
        return -1;
    }
    reader->position = static_cast<size_t>(target);
    return 0;
}

// The bytes belong to whoever made the reader, so ov_clear has nothing to release here.
int CloseMemory(void*)
{
    return 0;
}

// The decoder finds the stream's length by seeking to the end and asking for the position.
long TellMemory(void* source)
{
    return static_cast<long>(static_cast<OggMemoryReader*>(source)->position);
}

struct ErrorRow
{
    int code;
    const char* text;
};

constexpr ErrorRow kErrors[] = {
    {-1, "The call returned a 'false' status."},
    {-3, "There was an interruption in the data (one of: garbage between pages, loss of sync followed by "
         "recapture, or a corrupt page)"},
    {-128, "A read from media returned an error."},
    {-129, "Internal logic fault; indicates a bug or heap/stack corruption."},
    {-130, "The bitstream makes use of a feature not implemented in this library version."},
    {-131, "Invalid argument value."},
    {-132, "Bitstream/page/packet is not Vorbis data."},
    {-133, "Invalid Vorbis bitstream header."},
    {-134, "Vorbis version mismatch."},
    {-135, "Packet data submitted to vorbis_synthesis is not audio data."},
    {-136, "Invalid packet submitted to vorbis_synthesis."},
    {-137, "Invalid stream section supplied to libvorbis/libvorbisfile, or the requested link is corrupt."},
    {-138, "Bitstream is not seekable."},
};
} // namespace

int Ogg_OpenMemory(OggVorbis_File* file, OggMemoryReader* reader)
{
    reader->position = 0;
    // ov_callbacks fixes this order: read, seek, close, tell.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, CloseMemory, TellMemory};
    return ov_open_callbacks(reader, file, nullptr, 0, callbacks);
}

// Codes outside the table, 0 among them, get the fallback text.
const char* Ogg_ErrorText(int code)
{
    for (const ErrorRow& row : kErrors)
        if (row.code == code)
            return row.text;
    return "Unknown return/error code.";
}

// One call may return fewer bytes than asked for, so callers loop until their block is full. The
// section number is dropped.
long Ogg_Read(OggVorbis_File* file, uint8_t* out, int32_t bytes)
{
    int section = 0;
    return ov_read(file, reinterpret_cast<char*>(out), bytes, &section);
}

int32_t Ogg_FrameBytes(const vorbis_info* info)
{
    return info != nullptr && info->channels == 1 ? 2 : 4;
}
