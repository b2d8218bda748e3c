/*
 * Turns the texture chunks of a loaded game image into live objects: a texture page for each TXTR
 * record, a table of texture groups and one of embedded images, with page entries used in place
 * inside the image. TXTR_Load builds the map from file index to page number. Entries and groups
 * read before it wait until the map is finished and are rewritten then, while those read later are
 * rewritten by their own reader. The map, the entry list and the flag are file-wide state, so
 * TextureChunks_Reset must run between two files.
 */
#include "graphics/textures/Texture_LoadChunks.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/textures/EmbeddedImages.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TexturePages.h"

#include <cstring>
#include <vector>

namespace
{
constexpr const char* kSourcePath = "graphics/textures/Texture_LoadChunks.cpp";

// The page entries and the TXTR-to-page map of the file being loaded.
// Whichever of the TXTR and TPAG (or TGIN) chunks comes second rewrites the
// TXTR indices of the other, so the file's chunk order does not matter.
std::vector<TexturePageEntry*> s_entries;
std::vector<int32_t> s_pageOfTXTR;
// Set once s_pageOfTXTR is complete; until then the TPAG and TGIN readers leave file indices as
// they are.
bool s_pagesRead = false;

// The loaded image is writable: page entries are rewritten in place.
uint8_t* Writable(const ChunkReader& chunk, uint32_t offset)
{
    return const_cast<uint8_t*>(chunk.Image().base) + offset;
}

// Replaces a file index in tp with its page number. With a map of {5, 7}, tp 1 becomes 7; an index
// outside the map is reported and left alone. A second run on the same entry would translate a
// number that is already a page.
void RemapEntry(TexturePageEntry& entry)
{
    if (entry.tp >= 0 && entry.tp < static_cast<int32_t>(s_pageOfTXTR.size()))
        entry.tp = static_cast<int16_t>(s_pageOfTXTR[entry.tp]);
    else
        g_pDebugConsole->Output("what!!!!\n");
}

void RemapGroups()
{
    TextureGroups_RemapPages(s_pageOfTXTR.data(), static_cast<int32_t>(s_pageOfTXTR.size()));
    TextureGroups_AssignPages();
}

// A TGIN list: a length n followed by n 32-bit values.
bool ReadList(const ChunkReader& chunk, uint32_t offset, int32_t& count, const uint8_t*& values)
{
    count = 0;
    values = nullptr;
    // A zero offset means the list is absent, which counts as an empty list and not as damage.
    if (offset == 0)
        return true;
    if (!chunk.ImageRecord(offset, 4, "texture group list"))
        return false;
    const uint32_t n = chunk.Image().ReadU32(offset);
    // The first test keeps n * 4 within a signed 32-bit value, and the 64-bit sums cannot wrap. A
    // list of 3 values at offset 100 needs bytes 104 to 115 inside the image.
    if (n > INT32_MAX / 4 || !chunk.Image().Contains(uint64_t(offset) + 4, uint64_t(n) * 4))
    {
        GameData_ReportDamage(chunk.Tag(), "texture group list at offset %u: %u values run past the file", offset, n);
        return false;
    }
    count = static_cast<int32_t>(n);
    values = chunk.Image().base + offset + 4;
    return true;
}

bool ReadGroup(const ChunkReader& chunk, uint32_t at, TextureGroup& g)
{
    if (!chunk.ImageRecord(at, 32, "texture group"))
        return false;
    const GameDataImage& image = chunk.Image();
    int32_t counts[4];
    const uint8_t* lists[4];
    if (!chunk.StringAtImageOffset(image.ReadU32(at), g.name, "texture group name", true) ||
        !chunk.StringAtImageOffset(image.ReadU32(at + 4), g.directory, "texture group directory", true) ||
        !chunk.StringAtImageOffset(image.ReadU32(at + 8), g.extension, "texture group extension", true))
        return false;
    g.loadType = static_cast<int32_t>(image.ReadU32(at + 12));
    for (int i = 0; i < 4; ++i)
        if (!ReadList(chunk, image.ReadU32(at + 16 + 4 * i), counts[i], lists[i]))
            return false;
    g.pageCount = counts[0];
    g.spriteCount = counts[1];
    g.fontCount = counts[2];
    g.tilesetCount = counts[3];
    // Page numbers get a copy of their own, while the other three lists stay pointers into the
    // image, which must therefore outlive the group. The extra element keeps the size above zero
    // for a group without pages.
    g.pages = static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * (counts[0] + 1), kSourcePath, __LINE__, true));
    if (counts[0] > 0)
        std::memcpy(g.pages, lists[0], sizeof(int32_t) * counts[0]);
    g.sprites = lists[1];
    g.fonts = lists[2];
    g.tilesets = lists[3];
    g.loaded = g.loadType == 0 ? 1 : 0;
    return true;
}
} // namespace

bool TXTR_Load(const ChunkReader& chunk)
{
    const GameDataImage& image = chunk.Image();
    uint32_t count = 0;
    chunk.U32(0, count, "record count");
    s_pageOfTXTR.assign(count, -1);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The offset table follows the 4-byte count, so the offset of record 2 is read at Start()
        // + 12.
        const uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        const uint32_t flags = image.ReadU32(at);
        const uint32_t mips = image.ReadU32(at + 4);
        const uint32_t length = image.ReadU32(at + 8);
        const uint32_t dataAt = image.ReadU32(at + 24);
        const int page = Texture_CreateFromTXTR(dataAt ? image.base + dataAt : nullptr, length, flags & 1);
        s_pageOfTXTR[i] = page;
        TexturePage& slot = *g_TexturePages[page];
        slot.txtrIndex = static_cast<int32_t>(i);
        slot.indexInGroup = static_cast<int32_t>(image.ReadU32(at + 20));
        slot.mipLevels = static_cast<int32_t>(mips);
        // Without a texture the page takes its size from the record, and a zero dimension gets a
        // texel size of 1 instead of a division by zero.
        if (!slot.texture)
        {
            slot.width = slot.textureWidth = static_cast<int16_t>(image.ReadU32(at + 12));
            slot.height = slot.textureHeight = static_cast<int16_t>(image.ReadU32(at + 16));
            slot.texelWidth = slot.width ? 1.0f / slot.width : 1.0f;
            slot.texelHeight = slot.height ? 1.0f / slot.height : 1.0f;
        }
        else if (mips != 0)
        {
            slot.texture->flags |= TEX_MIPMAPPED;
            slot.texture->mipLevels = static_cast<int32_t>(mips);
        }
    }
    // The map is complete here, so entries gathered by an earlier TPAG can be rewritten; a later
    // TPAG sees the flag and does it itself.
    s_pagesRead = true;
    for (TexturePageEntry* entry : s_entries)
        RemapEntry(*entry);
    RemapGroups();
    return true;
}

bool TPAG_Load(const ChunkReader& chunk)
{
    const GameDataImage& image = chunk.Image();
    uint32_t count = 0;
    chunk.U32(0, count, "record count");
    s_entries.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        if (at == 0)
            continue;
        if (!chunk.ImageRecord(at, sizeof(TexturePageEntry), "texture page entry"))
            return false;
        auto* entry = reinterpret_cast<TexturePageEntry*>(Writable(chunk, at));
        s_entries.push_back(entry);
        if (s_pagesRead)
            RemapEntry(*entry);
    }
    return true;
}

bool TextureGroup_LoadChunk(const ChunkReader& chunk)
{
    TextureGroup_FreeAll();
    int32_t version = 0;
    uint32_t count = 0;
    if (!chunk.S32(0, version, "version") || version > 1 || !chunk.U32(4, count, "group count") ||
        !chunk.Table(8, count, 4, "texture group"))
        return false;
    auto* groups = static_cast<TextureGroup*>(MemoryManager::Alloc(sizeof(TextureGroup) * (count + 1), kSourcePath, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadGroup(chunk, chunk.Image().ReadU32(chunk.Start() + 8 + 4 * i), groups[i]))
        {
            for (uint32_t k = 0; k <= i; ++k)
                MemoryManager::Free(groups[k].pages);
            MemoryManager::Free(groups);
            return false;
        }
    // The globals are set only after every group was read, so a failed load does not expose a
    // half-filled table.
    g_TextureGroups = groups;
    g_NumTextureGroups = static_cast<int32_t>(count);
    if (s_pagesRead)
        RemapGroups();
    return true;
}

bool EmbeddedImage_LoadChunk(const ChunkReader& chunk)
{
    EmbeddedImage_FreeAll();
    uint32_t version = 0, count = 0;
    if (!chunk.U32(0, version, "version") || version != 1 || !chunk.U32(4, count, "image count") ||
        !chunk.Table(8, count, 8, "embedded image"))
        return false;
    auto* images = static_cast<EmbeddedImage*>(MemoryManager::Alloc(sizeof(EmbeddedImage) * (count + 1), kSourcePath, __LINE__, true));
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = chunk.Start() + 8 + 8 * i;
        const uint32_t entryAt = image.ReadU32(at + 4);
        if (!chunk.StringAtImageOffset(image.ReadU32(at), images[i].name, "embedded image name") ||
            !chunk.ImageRecord(entryAt, sizeof(TexturePageEntry), "embedded image entry"))
        {
            MemoryManager::Free(images);
            return false;
        }
        // tp is not rewritten here; the image shows a rewritten page only if the TPAG table lists
        // the same record.
        images[i].entry = reinterpret_cast<TexturePageEntry*>(Writable(chunk, entryAt));
    }
    g_EmbeddedImages = images;
    g_NumEmbeddedImages = static_cast<int32_t>(count);
    return true;
}

void Texture_CreateFallback()
{
    EmbeddedImage_FindFallback();
    TextureChunks_Reset();
}

// Stale entry pointers would let the next TXTR_Load write into the former image, and a stale flag
// would make TPAG_Load use the former map.
void TextureChunks_Reset()
{
    s_entries.clear();
    s_pageOfTXTR.clear();
    s_pagesRead = false;
}
