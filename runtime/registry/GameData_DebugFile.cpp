/*
 * Loads the debug side file as one memory block and answers lookups by code index from tables that
 * point into it. Parsing first frees the previous file, then collects the chunk tables in a local
 * copy and publishes them once the whole container has been walked. Some counts and offsets are
 * checked only when a lookup uses them, so the lookups carry their own bounds tests. The pointers
 * they return last until DebugFile_Free.
 */
#include "runtime/registry/GameData_DebugFile.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/VMDebugInfo.h"

#include <cstring>

DebugSideFile g_DebugSideFile;

namespace {

// DBGI: N, N s32 entries, M, M u32 offsets.
bool ParseDebugInfo(const uint8_t* data, uint32_t length, DebugSideFile& f)
{
    if (length < 4)
        return false;
    // 64-bit sums keep damaged counts from wrapping. With n = 3 and m = 2 the map starts at 4, m
    // is at 16 and the offsets start at 20, so 28 bytes are needed.
    uint64_t n = GameData_ReadU32(data);
    uint64_t at = 4 + 4 * n;
    if (at + 4 > length)
        return false;
    uint64_t m = GameData_ReadU32(data + at);
    if (at + 4 + 4 * m > length)
        return false;
    f.mapCount = static_cast<uint32_t>(n);
    f.map = data + 4;
    f.recordCount = static_cast<uint32_t>(m);
    f.records = data + at + 4;
    return true;
}

} // namespace

std::string DebugFile_Name(const char* gameFile)
{
    std::string name = gameFile != nullptr ? gameFile : "";
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return name.substr(0, dot) + ".zqdebug";
}

bool DebugFile_Parse(uint8_t* image, uint32_t size)
{
    DebugFile_Free();
    if (image == nullptr || Container_FormLength(image, size) + static_cast<uint64_t>(CONTAINER_HEADER_SIZE) != size)
        return false;
    DebugSideFile f;
    f.image = image;
    f.size = size;
    ChunkCursor cursor(image, size);
    for (ChunkStep step = cursor.Next(); step != ChunkStep::End; step = cursor.Next()) {
        if (step == ChunkStep::Truncated)
            return false;
        g_pDebugConsole->Output("Process Chunk: %s   %d\n", GameData_TagText(cursor.Tag()).text,
                                static_cast<int>(cursor.Length()));
        // An empty DBGI, SCPT or INST chunk counts as absent; otherwise the length tests below
        // would reject the whole file.
        if (cursor.Length() == 0)
            continue;
        if (cursor.Tag() == GameData_Tag("DBGI")) {
            if (!ParseDebugInfo(cursor.Data(), cursor.Length(), f))
                return false;
        } else if (cursor.Tag() == GameData_Tag("SCPT")) {
            if (cursor.Length() < 4)
                return false;
            f.scriptTable = cursor.Data() + 4;
            f.scriptTableLength = cursor.Length() - 4;
            // Stored as found; Code_GetDebugSource also limits the index by the table length, so a
            // count of 100 over 40 table bytes still gives 10 entries.
            f.scriptCount = GameData_ReadU32(cursor.Data());
        } else if (cursor.Tag() == GameData_Tag("INST")) {
            if (cursor.Length() < 4)
                return false;
            f.instanceCount = GameData_ReadU32(cursor.Data());
            f.instanceTable = cursor.Data() + 4;
        }
    }
    // From here the global owns the image; a failure before this leaves it with the caller.
    g_DebugSideFile = f;
    return true;
}

void DebugFile_Load(const char* gameFile)
{
    std::string name = DebugFile_Name(gameFile);
    if (name.empty() || !Container_FileExists(name.c_str()))
        return;
    uint32_t size;
    uint8_t* image = Container_ReadFile(name.c_str(), size);
    if (image != nullptr && !DebugFile_Parse(image, size)) {
        g_pDebugConsole->Output("Debug file %s ignored: not a well-formed container\n", name.c_str());
        // A failed parse keeps no pointer to the image, so it is released here.
        MemoryManager::Free(image);
    }
}

void DebugFile_Free()
{
    // Line tables are kept by text address: the next file's texts may take
    // these addresses.
    if (g_DebugSideFile.image != nullptr) {
        VMDebugInfo_ForgetSources();
        MemoryManager::Free(g_DebugSideFile.image);
    }
    g_DebugSideFile = DebugSideFile{};
}

const uint8_t* Code_GetDebugInfo(int32_t codeIndex)
{
    const DebugSideFile& f = g_DebugSideFile;
    if (codeIndex < 0 || static_cast<uint32_t>(codeIndex) >= f.mapCount)
        return nullptr;
    // The map gives a record index and the record list gives the file offset; a negative index
    // means no record.
    int32_t record = static_cast<int32_t>(GameData_ReadU32(f.map + 4 * static_cast<uint32_t>(codeIndex)));
    if (record < 0 || static_cast<uint32_t>(record) >= f.recordCount)
        return nullptr;
    uint32_t offset = GameData_ReadU32(f.records + 4 * static_cast<uint32_t>(record));
    if (offset == 0 || offset >= f.size)
        return nullptr;
    return f.image + offset;
}

bool Code_GetDebugWords(int32_t codeIndex, const uint8_t** words, uint32_t* wordCount)
{
    const uint8_t* record = Code_GetDebugInfo(codeIndex);
    if (record == nullptr)
        return false;
    // Bytes from the record to the end of the file: a record at 80 of 100 leaves 20, enough for a
    // count of at most 4.
    const uint64_t room = g_DebugSideFile.size - static_cast<uint64_t>(record - g_DebugSideFile.image);
    if (room < 4)
        return false;
    const uint32_t count = GameData_ReadU32(record);
    if (count == 0 || 4 + 4 * static_cast<uint64_t>(count) > room)
        return false;
    *words = record + 4;
    *wordCount = count;
    return true;
}

const char* Code_GetDebugSource(int32_t codeIndex)
{
    const DebugSideFile& f = g_DebugSideFile;
    if (codeIndex < 0 || static_cast<uint32_t>(codeIndex) >= f.scriptCount ||
        static_cast<uint32_t>(codeIndex) >= f.scriptTableLength / 4)
        return nullptr;
    const uint32_t offset = GameData_ReadU32(f.scriptTable + 4 * static_cast<uint32_t>(codeIndex));
    if (offset == 0 || offset >= f.size)
        return nullptr;
    const auto* text = reinterpret_cast<const char*>(f.image + offset);
    // Searches no further than the file's end, so an unterminated text gives null instead of a
    // string that runs on.
    return std::memchr(text, '\0', f.size - offset) != nullptr ? text : nullptr;
}
