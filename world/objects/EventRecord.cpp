#include "world/objects/EventRecord.h"

#include "runtime/code/CodeTable.h"

#include <string>

namespace
{
constexpr uint32_t kEventEntrySize = 12;
constexpr uint32_t kActionOffsetAt = 8;
constexpr uint32_t kActionCodeIndexAt = 32;
} // namespace

bool EventRecord_Read(const ChunkReader& chunk, uint32_t entryOffset, const char* what, EventRecord* out)
{
    if (!chunk.ImageRecord(entryOffset, kEventEntrySize, what))
        return false;
    const uint32_t action = chunk.Image().ReadU32(entryOffset + kActionOffsetAt);
    if (!chunk.ImageRecord(action, kActionCodeIndexAt + 4, (std::string(what) + " action").c_str()))
        return false;
    out->subtype = static_cast<int32_t>(chunk.Image().ReadU32(entryOffset));
    const auto codeIndex = static_cast<int32_t>(chunk.Image().ReadU32(action + kActionCodeIndexAt));
    // Without any game code the table holds an empty slot and the event
    // has nothing to run.
    out->code = Code_GetByIndex(Code_Add(codeIndex, 0));
    return true;
}
