/*
 * Turns the code chunk into an array of entries whose names and bytecode point into the image, and
 * keeps the global-init and game-end index lists as views of their chunks. Loading drops the
 * previous table and publishes the new entries after all of them pass their bounds checks. For
 * older layouts a separate pass uses that table to rewrite the instructions in place, so it must
 * run after loading and on the same image. The image must outlive the tables.
 */
#include "runtime/registry/GameData_Code.h"

#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

CodeTable g_CodeTable;
CodeIndexList g_GlobalInitCode;
CodeIndexList g_GameEndCode;

namespace {

// Operand bytes by the instruction's first type (bits 16 to 19).
constexpr uint8_t kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint32_t kOperandFollows = 0x40000000;
// Older opcodes (bits 24 to 28) to current ones; the six comparisons become
// the one comparison instruction with a comparison kind.
constexpr uint8_t kOldOpcodes[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                     20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr uint32_t kCompareOpcode = 21;
constexpr uint32_t kOldCompareBase = 16;

// Image already rewritten; a second pass would map current opcodes again, for example 1 to 5 and
// then 5 to 9.
const uint8_t* s_remappedImage = nullptr;

bool ReadEntry(const ChunkReader& chunk, uint32_t index, uint32_t at, CodeEntry& e)
{
    const GameDataImage& image = chunk.Image();
    uint32_t entrySize = g_fCurrentLayout ? CODE_ENTRY_SIZE : CODE_OLD_ENTRY_SIZE;
    if (!chunk.ImageRecord(at, entrySize, "code entry") ||
        !chunk.StringAtImageOffset(image.ReadU32(at), e.name, "code entry name"))
        return false;
    e.length = image.ReadU32(at + 4);
    uint64_t code;
    if (g_fCurrentLayout) {
        e.localsCount = GameData_ReadU16(image.base + at + 8);
        uint16_t packed = GameData_ReadU16(image.base + at + 10);
        e.argumentCount = packed & 0x1FFF;
        e.flags = packed >> 13;
        int32_t relative = static_cast<int32_t>(image.ReadU32(at + 12));
        // Counted from the relative field itself, in 64 bits: an entry at 1000 with -200 has its
        // bytecode at 812.
        code = static_cast<uint64_t>(static_cast<int64_t>(at) + 12 + relative);
        e.ownerOffset = image.ReadU32(at + 16);
    } else {
        code = static_cast<uint64_t>(at) + 8;
    }
    if (!image.Contains(code, e.length)) {
        GameData_ReportDamage(chunk.Tag(), "code entry %u (%s): %u bytes of bytecode lie outside the file", index,
                              e.name, e.length);
        return false;
    }
    e.bytecode = image.base + code;
    return true;
}

bool ReadIndexList(const ChunkReader& chunk, CodeIndexList& list)
{
    list = CodeIndexList{};
    uint32_t count;
    if (!chunk.U32(0, count, "code index count") || !chunk.Table(4, count, 4, "code indices"))
        return false;
    list.count = count;
    list.indices = chunk.Data() + 4;
    return true;
}

} // namespace

bool Code_Load(const ChunkReader& chunk)
{
    Code_Free();
    g_CodeTable.present = true;
    uint32_t count;
    if (!chunk.U32(0, count, "code entry count") || !chunk.Table(4, count, 4, "code entry offsets"))
        return false;
    // The extra element keeps the size above zero for an empty chunk.
    auto* entries = static_cast<CodeEntry*>(
        MemoryManager::Alloc(sizeof(CodeEntry) * (static_cast<uint64_t>(count) + 1), __FILE__, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i) {
        entries[i] = CodeEntry{};
        if (!ReadEntry(chunk, i, chunk.Image().ReadU32(chunk.Start() + 4 + 4 * i), entries[i])) {
            MemoryManager::Free(entries);
            return false;
        }
    }
    // Until here the global count is 0, so a failed load exposes no half-read entries.
    g_CodeTable.count = count;
    g_CodeTable.entries = entries;
    return true;
}

void Code_Free()
{
    MemoryManager::Free(g_CodeTable.entries);
    g_CodeTable = CodeTable{};
}

int32_t CodeIndexList_Get(const CodeIndexList& list, uint32_t i)
{
    if (i >= list.count)
        return -1;
    int32_t v;
    std::memcpy(&v, list.indices + 4 * i, 4);
    return v;
}

bool GLOB_Load(const ChunkReader& chunk)
{
    return ReadIndexList(chunk, g_GlobalInitCode);
}

bool VREN_Load(const ChunkReader& chunk)
{
    return ReadIndexList(chunk, g_GameEndCode);
}

uint32_t Code_OperandSize(uint32_t word)
{
    // A word with bit 30 set and type 0 has 8 operand bytes; with the bit clear the type is
    // ignored.
    return (word & kOperandFollows) != 0 ? kOperandSize[(word >> 16) & 0xF] : 0;
}

uint32_t Code_RemapOldInstruction(uint32_t word)
{
    uint32_t opcode = kOldOpcodes[(word >> 24) & 0x1F];
    uint32_t remapped = (word & ~0x1F000000u) | opcode << 24;
    // The old opcode less 16 becomes the comparison kind in bits 8 to 15: 0x11000000, old opcode
    // 17, turns into 0x15000100.
    if (opcode == kCompareOpcode)
        remapped = (remapped & ~0x0000FF00u) | (((word >> 24) - kOldCompareBase) & 0xFF) << 8;
    return remapped;
}

bool Code_RemapOldBytecode(uint8_t* image, uint32_t size)
{
    if (s_remappedImage == image)
        return true;
    s_remappedImage = image;
    for (uint32_t i = 0; i < g_CodeTable.count; ++i) {
        const CodeEntry& e = g_CodeTable.entries[i];
        // The entries were read from the pre-pass image: it must be this one.
        auto from = reinterpret_cast<uintptr_t>(e.bytecode) - reinterpret_cast<uintptr_t>(image);
        // The pointer comparison catches bytecode before the image, where the unsigned difference
        // wraps; from > size is tested first so that size - from cannot wrap.
        if (reinterpret_cast<uintptr_t>(e.bytecode) < reinterpret_cast<uintptr_t>(image) || from > size ||
            e.length > size - from)
            return false;
        uint8_t* code = image + from;
        // One to three leftover bytes cannot hold an instruction and stay as they are.
        for (uint32_t at = 0; at + 4 <= e.length;) {
            uint32_t word = GameData_ReadU32(code + at);
            // Operands are stepped over, not remapped: a word with an 8-byte operand advances at
            // by 12.
            uint32_t next = at + 4 + Code_OperandSize(word);
            if (next > e.length) {
                GameData_ReportDamage(GameData_Tag("CODE"), "code entry %u (%s): instruction at %u runs past its bytecode",
                                      i, e.name, at);
                return false;
            }
            uint32_t remapped = Code_RemapOldInstruction(word);
            std::memcpy(code + at, &remapped, 4);
            at = next;
        }
    }
    return true;
}

void Code_ForgetRemap()
{
    // Another image may later get the same address and would otherwise count as already rewritten.
    s_remappedImage = nullptr;
}
