/*
 * Loads a background from its record in the game data image and manages its texture page entry,
 * which either points into the image or is a heap block of its own. m_ownsEntry tells the two
 * apart, and only the second kind is freed. An entry is registered when it is set and unregistered
 * before it is dropped, because its address is the texture value scripts get. The frame table is
 * not copied, so the image must outlive the background.
 */
#include "world/backgrounds/CBackground.h"

#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/TexturePageEntryRegistry.h"

#include <cstring>

namespace {

constexpr uint32_t kRecordSize = 20;     // up to the tileset format version
constexpr uint32_t kTilesetSize = 64;    // with the tileset fields
constexpr uint32_t kTilesetVersionAt = 20;

// Texture page entry in our own layout: the 16-bit fields of a data entry.
constexpr uint32_t kEntryFields = BACKGROUND_ENTRY_SIZE / 2;

int32_t ReadS32(const uint8_t* p)
{
    return static_cast<int32_t>(GameData_ReadU32(p));
}

int16_t ReadS16(const uint8_t* p)
{
    return static_cast<int16_t>(GameData_ReadU16(p));
}

// The entry is handed to scripts by tileset_get_texture, so it counts as a
// live texture value while the background holds it.
const TexturePageEntry* AsEntry(const uint8_t* entry)
{
    return reinterpret_cast<const TexturePageEntry*>(entry);
}

} // namespace

CBackground::~CBackground()
{
    Clear();
}

void CBackground::Clear()
{
    MemoryManager::Free(m_pBitmap);
    m_pBitmap = nullptr;
    m_width = 0;
    m_height = 0;
    m_transparent = 0;
    m_smooth = 0;
    m_preload = 0;
    // Unregistered while the pointer is still valid; freeing first would leave a dead address
    // registered.
    TexturePageEntry_Unregister(AsEntry(m_pTexturePageEntry));
    if (m_ownsEntry != 0)
        MemoryManager::Free(const_cast<uint8_t*>(m_pTexturePageEntry));
    m_pTexturePageEntry = nullptr;
    m_ownsEntry = 0;
    FreeTexture();
    tile_width = 0;
    tile_height = 0;
    tile_horizontal_separator = 0;
    tile_vertical_separator = 0;
    tile_columns = 0;
    frame_count = 0;
    tile_count = 0;
    m_frameLength = 0;
    m_pFrames = nullptr;
}

int64_t CBackground::GetTexture() const
{
    if (m_pTexturePageEntry != nullptr)
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(m_pTexturePageEntry));
    return m_textureId;
}

void CBackground::FreeTexture()
{
    // Only the id is forgotten, so GetTexture still gives the entry's address when there is one
    // and -1 otherwise.
    m_textureId = -1;
}

void CBackground::BuildTexturePageEntry()
{
    // An entry from the image is kept, while one built here earlier is replaced, so a call after a
    // change of size or texture id refreshes it.
    if (m_pTexturePageEntry != nullptr && m_ownsEntry == 0)
        return;
    TexturePageEntry_Unregister(AsEntry(m_pTexturePageEntry));
    if (m_ownsEntry != 0)
        MemoryManager::Free(const_cast<uint8_t*>(m_pTexturePageEntry));
    // Starting from zeros leaves both positions at 0, so the entry covers the bitmap from its top
    // left corner.
    uint16_t fields[kEntryFields] = {};
    const auto w = static_cast<uint16_t>(m_width);
    const auto h = static_cast<uint16_t>(m_height);
    // x, y, width, height, target x, target y, target width, target height,
    // bounding width, bounding height, page.
    fields[2] = w;
    fields[3] = h;
    fields[6] = w;
    fields[7] = h;
    fields[8] = w;
    fields[9] = h;
    // Fields keep the low 16 bits only: a texture id of -1 is stored as 65535.
    fields[10] = static_cast<uint16_t>(m_textureId);
    auto* entry = static_cast<uint8_t*>(MemoryManager::Alloc(BACKGROUND_ENTRY_SIZE, __FILE__, __LINE__, true));
    std::memcpy(entry, fields, sizeof(fields));
    m_pTexturePageEntry = entry;
    m_ownsEntry = 1;
    TexturePageEntry_Register(AsEntry(entry));
}

bool CBackground::LoadFromChunk(const ChunkReader& chunk, uint32_t recordOffset)
{
    // Old values go first, so a failed load cannot leave parts of the previous background. A
    // failure further down may still leave the new entry and size set, until the next Clear or the
    // destructor.
    Clear();
    if (!chunk.ImageRecord(recordOffset, kRecordSize, "background record"))
        return false;
    const GameDataImage& image = chunk.Image();
    const uint8_t* record = image.base + recordOffset;

    const uint32_t entryOffset = GameData_ReadU32(record + 16);
    if (entryOffset != 0) {
        if (!chunk.ImageRecord(entryOffset, BACKGROUND_ENTRY_SIZE, "background texture page entry"))
            return false;
        m_pTexturePageEntry = image.base + entryOffset;
        TexturePageEntry_Register(AsEntry(m_pTexturePageEntry));
        m_width = ReadS16(m_pTexturePageEntry + BACKGROUND_ENTRY_BOUNDING_WIDTH);
        m_height = ReadS16(m_pTexturePageEntry + BACKGROUND_ENTRY_BOUNDING_HEIGHT);
    }
    // Comparing with 0 before narrowing matters: 256 gives 1 here, where a plain cast to eight
    // bits would give 0.
    m_transparent = ReadS32(record + 4) != 0;
    m_smooth = ReadS32(record + 8) != 0;
    m_preload = ReadS32(record + 12) != 0;

    const int32_t tilesetVersion = ReadS32(record + kTilesetVersionAt);
    // Without the tileset format the tile fields keep the zeros from Clear, and that still counts
    // as success.
    if (!g_fFormat2 || tilesetVersion < 2)
        return true;
    if (!chunk.ImageRecord(recordOffset, kTilesetSize, "tileset record"))
        return false;
    const int32_t frames = ReadS32(record + 44);
    const int32_t tiles = ReadS32(record + 48);
    // The frame table must lie in the image: its size comes from the file.
    const uint64_t tableSize = static_cast<uint64_t>(frames < 0 ? 0 : frames) * static_cast<uint64_t>(tiles < 0 ? 0 : tiles) * 4;
    // The size is computed in 64 bits so that it cannot wrap: 65536 tiles of 65536 frames give
    // 17179869184 and are refused, where 32 bits would give 0.
    if (frames < 0 || tiles < 0 || tableSize > UINT32_MAX) {
        GameData_ReportDamage(chunk.Tag(), "tileset frame table of %d x %d frames is invalid", tiles, frames);
        return false;
    }
    // The table directly follows the 64-byte record: 3 tiles of 4 frames take 48 bytes there. An
    // empty table needs no check.
    if (tableSize != 0 &&
        !chunk.ImageRecord(recordOffset + kTilesetSize, static_cast<uint32_t>(tableSize), "tileset frame table"))
        return false;
    // Tile fields are set only after all checks have passed, so a refused record leaves them at
    // zero.
    tile_width = ReadS32(record + 24);
    tile_height = ReadS32(record + 28);
    tile_horizontal_separator = ReadS32(record + 32);
    tile_vertical_separator = ReadS32(record + 36);
    tile_columns = ReadS32(record + 40);
    frame_count = frames;
    tile_count = tiles;
    int64_t length;
    // Copied bytewise because the record need not be aligned for a 64-bit read.
    std::memcpy(&length, record + 56, 8);
    m_frameLength = length;
    m_pFrames = record + kTilesetSize;
    return true;
}
