/*
 * Keeps the loaded backgrounds in one vector of slots indexed by asset index, each slot owning a
 * background and its name. The chunk reader fills it, the lookups share one range check, and an
 * empty slot reads as a missing asset. Pointers handed out stay owned by the table and end when
 * their slot is loaded again or the table is reset.
 */
#include "world/backgrounds/Background_Table.h"

#include "world/backgrounds/CBackground.h"
#include "world/rooms/Room_LoadChunks.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BackgroundSlot
{
    std::unique_ptr<CBackground> background;
    std::unique_ptr<std::string> name;
};

std::vector<BackgroundSlot> s_backgrounds;

bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_backgrounds.size();
}

} // namespace

bool Background_LoadChunk(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "background count") || !chunk.Table(4, count, 4, "background offsets"))
        return false;
    // A resize keeps slots from an earlier load, which is why the loop resets each one before
    // filling it.
    s_backgrounds.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        BackgroundSlot& slot = s_backgrounds[i];
        uint32_t offset = 0;
        // The offsets follow the count, four bytes each, so entry 2 is read at byte 12.
        chunk.U32(4 + i * 4, offset, "background offset");
        slot.background.reset();
        slot.name.reset();
        // A zero offset leaves the slot empty but still counted, so later backgrounds keep their
        // indexes.
        if (offset == 0)
            continue;
        auto background = std::make_unique<CBackground>();
        const char* name = nullptr;
        if (!background->LoadFromChunk(chunk, offset) ||
            !chunk.StringAtImageOffset(GameData_ReadU32(chunk.Image().base + offset), name, "background name", true))
            return false;
        // Moved in only after both the record and its name were read, so a failure leaves this
        // slot empty while earlier ones stay loaded.
        slot.background = std::move(background);
        slot.name = std::make_unique<std::string>(name != nullptr ? name : "");
    }
    return true;
}

void Background_ResetAll()
{
    s_backgrounds.clear();
    s_backgrounds.shrink_to_fit();
}

void Background_FreeAll()
{
    for (BackgroundSlot& slot : s_backgrounds) {
        if (slot.background != nullptr)
            slot.background->FreeTexture();
    }
    Background_ResetAll();
}

int32_t Background_Count()
{
    return static_cast<int32_t>(s_backgrounds.size());
}

CBackground* Background_Data(int32_t index)
{
    return InRange(index) ? s_backgrounds[static_cast<size_t>(index)].background.get() : nullptr;
}

bool Background_Exists(int32_t index)
{
    return Background_Data(index) != nullptr;
}

const char* Background_Name(int32_t index)
{
    if (!InRange(index) || s_backgrounds[static_cast<size_t>(index)].name == nullptr)
        return "<undefined>";
    return s_backgrounds[static_cast<size_t>(index)].name->c_str();
}

int32_t Background_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_backgrounds.size(); ++i) {
        const BackgroundSlot& slot = s_backgrounds[i];
        if (slot.background != nullptr && slot.name != nullptr && std::strcmp(slot.name->c_str(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}
