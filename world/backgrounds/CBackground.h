// A background or tileset asset: an image reached through its texture page
// entry, cut into tiles of a fixed size with separators, with a frame table
// for animated tiles.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

class CBackground
{
public:
    CBackground() = default;
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    void Clear();
    // Fills the background from its BGND record at an image offset; false
    // when the record or what it points at lies outside the image.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t recordOffset);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // The texture page entry, or null when there is none.
    const void* GetTexturePageEntry() const { return m_pTexturePageEntry; }
    // The texture value scripts get: the address of the texture page entry
    // when there is one, else the texture id.
    int64_t GetTexture() const;
    int32_t GetTextureId() const { return m_textureId; }
    void FreeTexture();
    // An entry of its own describing the whole bitmap, unless the background
    // already has an entry from the game data.
    void BuildTexturePageEntry();

    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_transparent = 0;
    uint8_t m_smooth = 0;
    uint8_t m_preload = 0;
    int32_t m_textureId = -1;
    void* m_pBitmap = nullptr;
    const uint8_t* m_pTexturePageEntry = nullptr;
    uint8_t m_ownsEntry = 0;
    int32_t tile_width = 0;
    int32_t tile_height = 0;
    int32_t tile_horizontal_separator = 0;
    int32_t tile_vertical_separator = 0;
    int32_t tile_columns = 0;
    int32_t frame_count = 0;
    int32_t tile_count = 0;
    int64_t m_frameLength = 0; // microseconds
    const uint8_t* m_pFrames = nullptr; // tile_count rows of frame_count u32, in the image
};

// Texture page entry fields a background reads: the bounding size is the
// ninth and tenth 16-bit field.
constexpr uint32_t BACKGROUND_ENTRY_SIZE = 22;
constexpr uint32_t BACKGROUND_ENTRY_BOUNDING_WIDTH = 16;
constexpr uint32_t BACKGROUND_ENTRY_BOUNDING_HEIGHT = 18;
