/*
 * Owns the paths in one file-wide table, where the slot number is the path's index. Loading
 * replaces the table's contents, adding and duplicating append, and deleting empties a slot in
 * place. Path_Data is the common check: it gives null for an empty slot as well as for an index
 * out of range.
 */
#include "world/paths/Path_Main.h"

#include "base/console/ReportError.h"
#include "world/paths/Path_Class.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRecordOffsetsAt = 4;

// A slot with a path also has a name; Path_Name and Path_Find dereference the name on that ground.
struct PathSlot
{
    std::unique_ptr<CPath> path;
    std::unique_ptr<std::string> name;
};

// Growing the table moves the slots but not the CPath objects, so pointers from Path_Data outlast
// an append, though not a deletion or a reload.
std::vector<PathSlot> s_paths;

bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_paths.size();
}

std::unique_ptr<std::string> NewPathName(size_t index)
{
    // The prefix takes 9 characters and a 64-bit index at most 20 digits, so 32 bytes hold the
    // name with its terminator.
    char name[32];
    std::snprintf(name, sizeof name, "__newpath%zu", index);
    return std::make_unique<std::string>(name);
}

int32_t Append(std::unique_ptr<CPath> path)
{
    const size_t index = s_paths.size();
    s_paths.push_back(PathSlot{std::move(path), NewPathName(index)});
    return static_cast<int32_t>(index);
}

// The record's chunk-relative offset; records lie inside the chunk.
bool RecordInChunk(const ChunkReader& chunk, uint32_t imageOffset, uint32_t& offset)
{
    // The lower bound is tested first because the unsigned subtraction would wrap for an offset
    // before the chunk.
    if (imageOffset < chunk.Start() || !chunk.Has(imageOffset - chunk.Start(), 0)) {
        GameData_ReportDamage(chunk.Tag(), "path record offset %u lies outside the chunk", imageOffset);
        return false;
    }
    offset = imageOffset - chunk.Start();
    return true;
}

bool LoadSlot(const ChunkReader& chunk, uint32_t imageOffset, PathSlot& slot)
{
    uint32_t offset = 0;
    const char* name = nullptr;
    auto path = std::make_unique<CPath>();
    if (!RecordInChunk(chunk, imageOffset, offset) || !path->LoadFromChunk(chunk, offset) ||
        !chunk.String(offset, name, "path name", true))
        return false;
    slot.path = std::move(path);
    slot.name = std::make_unique<std::string>(name != nullptr ? name : "");
    return true;
}

} // namespace

bool Path_Load(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "path count") || !chunk.Table(kRecordOffsetsAt, count, 4, "path offsets"))
        return false;
    s_paths.resize(count);
    s_paths.shrink_to_fit();
    for (uint32_t i = 0; i < count; ++i) {
        PathSlot& slot = s_paths[i];
        // Resizing keeps slots that were already there, so each is emptied before it is filled; an
        // offset of 0 then leaves it empty.
        slot = PathSlot{};
        const uint32_t imageOffset = GameData_ReadU32(chunk.Data() + kRecordOffsetsAt + 4 * i);
        if (imageOffset != 0 && !LoadSlot(chunk, imageOffset, slot))
            return false;
    }
    return true;
}

void Path_FreeAll()
{
    s_paths.clear();
    s_paths.shrink_to_fit();
}

void Path_ResetTable()
{
    // Nothing is left to forget after an unload; a table still holding paths
    // is freed rather than dropped.
    Path_FreeAll();
}

int32_t Path_Add()
{
    return Append(std::make_unique<CPath>());
}

int32_t Path_Duplicate(int32_t index)
{
    const CPath* source = Path_Data(index);
    if (source == nullptr)
        return -1;
    auto copy = std::make_unique<CPath>();
    copy->Assign(source);
    return Append(std::move(copy));
}

bool Path_Assign(int32_t target, int32_t source)
{
    const CPath* from = Path_Data(source);
    if (from == nullptr || !InRange(target))
        return false;
    if (target == source) {
        ReportError("ERROR: Can not assign a path to itself!");
        return false;
    }
    PathSlot& slot = s_paths[static_cast<size_t>(target)];
    // A deleted slot is still in range but has lost both path and name, so each is made anew.
    if (slot.path == nullptr)
        slot.path = std::make_unique<CPath>();
    if (slot.name == nullptr)
        slot.name = NewPathName(static_cast<size_t>(target));
    slot.path->Assign(from);
    return true;
}

bool Path_Delete(int32_t index)
{
    if (!Path_Exists(index))
        return false;
    // Erasing the slot instead would shift the index of every later path.
    s_paths[static_cast<size_t>(index)] = PathSlot{};
    return true;
}

bool Path_Exists(int32_t index)
{
    return Path_Data(index) != nullptr;
}

CPath* Path_Data(int32_t index)
{
    return InRange(index) ? s_paths[static_cast<size_t>(index)].path.get() : nullptr;
}

const char* Path_Name(int32_t index)
{
    if (!Path_Exists(index))
        return "<undefined>";
    return s_paths[static_cast<size_t>(index)].name->c_str();
}

int32_t Path_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_paths.size(); ++i) {
        const PathSlot& slot = s_paths[i];
        if (slot.path != nullptr && *slot.name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Path_Count()
{
    // The count is no bound for indexes: three paths with the first deleted give 2, yet index 2 is
    // in use.
    int32_t count = 0;
    for (const PathSlot& slot : s_paths)
        count += slot.path != nullptr ? 1 : 0;
    return count;
}
