// The chunked container shared by the game data file and its debug side
// file: "FORM", the form length (file size minus 8), then chunks of a tag,
// a u32 length and the data, back to back.
#pragma once

#include <cstdint>

constexpr uint32_t CONTAINER_HEADER_SIZE = 8;
constexpr uint32_t CHUNK_HEADER_SIZE = 8;
// The largest file the loader reads: the format reaches its code and links
// through signed 32-bit offsets, so nothing past 2 GiB can be addressed.
constexpr uint32_t CONTAINER_MAX_SIZE = 0x7FFFFFFF;

// True when the image starts with "FORM" in either byte order.
bool Container_HasFormTag(const uint8_t* image, uint32_t size);
// The form length, 0 for an image shorter than the container header.
uint32_t Container_FormLength(const uint8_t* image, uint32_t size);

enum class ChunkStep : uint8_t
{
    Chunk,     // tag, data and length are set
    End,       // the walk reached the end of the image
    Truncated, // a chunk header or its data runs past the end of the image
};

// Walks chunks from offset 8.
class ChunkCursor
{
public:
    ChunkCursor(const uint8_t* image, uint32_t size) : m_image(image), m_size(size) {}
    ChunkStep Next();
    uint32_t Tag() const { return m_tag; }
    const uint8_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    // Offset of the chunk header that Next last read or failed on.
    uint32_t Offset() const { return m_chunkOffset; }

private:
    const uint8_t* m_image;
    uint32_t m_size;
    uint64_t m_offset = CONTAINER_HEADER_SIZE;
    uint32_t m_chunkOffset = 0;
    uint32_t m_tag = 0;
    const uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
};

// Whole-file reads into a memory-managed block: null when the file cannot be
// read, is no regular file (never waiting on a pipe or device to open) or is
// larger than CONTAINER_MAX_SIZE.
uint8_t* Container_ReadFile(const char* path, uint32_t& size);
bool Container_FileExists(const char* path);
