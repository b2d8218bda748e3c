/*
 * Reads the variable and function records of the game data into allocated arrays, in the current
 * or the older layout, and checks each record's occurrence chain as it goes. One budget is passed
 * through all the records of a chunk, so their chains together cannot walk further than the image
 * could hold. The tables are filled in place: a count grows after its record has passed, and a
 * failed load leaves the accepted records there until the next load or free. Names and local pairs
 * point into the image, which must outlive them.
 */
#include "runtime/registry/GameData_Variables.h"

#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

VariableTable g_Variables;
FunctionTable g_Functions;

namespace {

constexpr uint32_t kMaxVariableSlots = 1u << 20;

// The extra element keeps the size above zero when count is 0; the sum is 64-bit, so a 32-bit
// count cannot wrap it.
template <typename T>
T* AllocArray(uint64_t count)
{
    return static_cast<T*>(MemoryManager::Alloc(sizeof(T) * (count + 1), __FILE__, __LINE__, true));
}

// Reads the (name, count, first occurrence) triple at a chunk offset and
// checks its chain.
bool ReadReference(const ChunkReader& chunk, uint32_t at, const char*& name, uint32_t& occurrences,
                   uint32_t& first, ChainKind kind, uint64_t& budget)
{
    // Order matters: the chain check uses the name, count and first occurrence read before it, and
    // && stops at the first failure.
    return chunk.String(at, name, "reference name") && chunk.U32(at + 4, occurrences, "occurrence count") &&
           chunk.U32(at + 8, first, "first occurrence") &&
           Chain_Check(chunk, name, kind, first, occurrences, budget);
}

bool ReadCurrentVariables(const ChunkReader& chunk, VariableTable& t, uint64_t& budget)
{
    // Needs a chunk of at least VARI_HEADER_SIZE bytes, as the unsigned subtraction would wrap; an
    // incomplete last record is ignored.
    uint32_t n = (chunk.Length() - VARI_HEADER_SIZE) / VARI_RECORD_SIZE;
    t.records = AllocArray<VariableRecord>(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t at = VARI_HEADER_SIZE + i * VARI_RECORD_SIZE;
        uint32_t nameOffset;
        chunk.U32(at, nameOffset, "variable name");
        // A zero name offset ends the list, so t.count can be lower than the n records allocated.
        if (nameOffset == 0)
            break;
        VariableRecord& r = t.records[t.count];
        r = VariableRecord{};
        if (!chunk.S32(at + 4, r.kind, "instance kind") || !chunk.S32(at + 8, r.id, "variable id") ||
            !chunk.StringAtImageOffset(nameOffset, r.name, "variable name") ||
            !chunk.U32(at + 12, r.occurrences, "occurrence count") ||
            !chunk.U32(at + 16, r.firstOccurrence, "first occurrence") ||
            !Chain_Check(chunk, r.name, t.Chain(), r.firstOccurrence, r.occurrences, budget))
            return false;
        ++t.count;
    }
    return true;
}

bool ReadOldVariables(const ChunkReader& chunk, VariableTable& t, uint64_t& budget)
{
    uint32_t n = chunk.Length() / VARI_OLD_RECORD_SIZE;
    t.records = AllocArray<VariableRecord>(n);
    for (uint32_t i = 0; i < n; ++i) {
        VariableRecord& r = t.records[i];
        r = VariableRecord{};
        if (!ReadReference(chunk, i * VARI_OLD_RECORD_SIZE, r.name, r.occurrences, r.firstOccurrence, t.Chain(),
                           budget))
            return false;
        t.count = i + 1;
    }
    return true;
}

bool ReadLocals(const ChunkReader& chunk, uint32_t at, FunctionTable& t)
{
    uint32_t count;
    if (!chunk.U32(at, count, "code locals count"))
        return false;
    at += 4;
    // Every entry takes at least 8 bytes: bounds the array before allocating.
    if (!chunk.Table(at, count, 8, "code locals"))
        return false;
    t.locals = AllocArray<FunctionLocals>(count);
    for (uint32_t i = 0; i < count; ++i) {
        FunctionLocals& f = t.locals[i];
        f = FunctionLocals{};
        if (!chunk.U32(at, f.localCount, "local count") || !chunk.String(at + 4, f.name, "function name", true) ||
            !chunk.Table(at + 8, f.localCount, 8, "local names"))
            return false;
        // Each pair is 8 bytes with the name offset in its second word, which FunctionLocals_Name
        // reads.
        f.pairs = chunk.Data() + at + 8;
        // Names are checked here but not stored; FunctionLocals_Name later follows the offsets
        // without a bounds test.
        for (uint32_t k = 0; k < f.localCount; ++k) {
            const char* localName;
            if (!chunk.String(at + 8 + 8 * k + 4, localName, "local name", true))
                return false;
        }
        // Entries vary in size: one with 3 locals takes 8 + 24 = 32 bytes.
        at += 8 + 8 * f.localCount;
        t.localsCount = i + 1;
    }
    return true;
}

} // namespace

bool VARI_Load(const ChunkReader& chunk)
{
    Variables_Free();
    VariableTable& t = g_Variables;
    if (chunk.Length() < VARI_MIN_LENGTH)
        return false;
    t.currentLayout = g_fCurrentLayout;
    // A chain word takes 4 bytes, so a 4000-byte image allows 1000 occurrences over all records
    // together.
    uint64_t budget = chunk.Image().size / 4;
    if (!t.currentLayout)
        return ReadOldVariables(chunk, t, budget);
    chunk.U32(0, t.globalCount, "global count");
    chunk.U32(4, t.instanceCount, "instance count");
    chunk.U32(8, t.localCount, "local count");
    if (t.instanceCount == 0)
        t.instanceCount = 2;
    // Every instance and the global object get this many variable slots:
    // counts no game comes near are damage, not a request for gigabytes.
    if (t.globalCount > kMaxVariableSlots || t.instanceCount > kMaxVariableSlots) {
        GameData_ReportDamage(chunk.Tag(), "variable counts %u and %u are out of range", t.globalCount,
                              t.instanceCount);
        return false;
    }
    t.capacity = (chunk.Length() + 7) / VARI_RECORD_SIZE;
    return ReadCurrentVariables(chunk, t, budget);
}

void Variables_Free()
{
    MemoryManager::Free(g_Variables.records);
    g_Variables = VariableTable{};
}

bool FUNC_Load(const ChunkReader& chunk)
{
    Functions_Free();
    FunctionTable& t = g_Functions;
    t.currentLayout = g_fCurrentLayout;
    uint64_t budget = chunk.Image().size / 4;
    uint32_t count;
    uint32_t at = 0;
    if (t.currentLayout) {
        if (!chunk.U32(0, count, "function count") || !chunk.Table(4, count, FUNC_RECORD_SIZE, "functions"))
            return false;
        at = 4;
    } else {
        count = chunk.Length() / FUNC_RECORD_SIZE;
    }
    t.records = AllocArray<FunctionRecord>(count);
    // After the loop, at lies just past the last record, which is where ReadLocals starts in the
    // current layout.
    for (uint32_t i = 0; i < count; ++i, at += FUNC_RECORD_SIZE) {
        FunctionRecord& r = t.records[i];
        r = FunctionRecord{};
        if (!ReadReference(chunk, at, r.name, r.occurrences, r.firstOccurrence, t.Chain(), budget))
            return false;
        t.count = i + 1;
    }
    // In the older layout the records fill the chunk and no locals are read.
    return !t.currentLayout || ReadLocals(chunk, at, t);
}

void Functions_Free()
{
    MemoryManager::Free(g_Functions.records);
    MemoryManager::Free(g_Functions.locals);
    g_Functions = FunctionTable{};
}

const char* FunctionLocals_Name(const FunctionLocals& f, uint32_t i, const uint8_t* image)
{
    if (i >= f.localCount)
        return nullptr;
    uint32_t offset;
    std::memcpy(&offset, f.pairs + 8 * i + 4, 4);
    // The offset counts from the start of the image, so image must be the one the pairs were read
    // from; a zero offset means no name.
    return offset != 0 ? reinterpret_cast<const char*>(image + offset) : nullptr;
}
