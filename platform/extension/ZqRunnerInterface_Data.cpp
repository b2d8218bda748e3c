// Data-structure maps and lists, byte buffers and structs.
#include "platform/extension/ZqRunnerInterface.h"
#include "platform/extension/ZqRunnerInterface_Slots.h"

#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/buffers/BufferMutex.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/MemberCellPool.h"
#include "runtime/datastructures/Support_DsCallbacks.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstring>
#include <vector>

namespace {

// Passed by all the StructSet functions below, so a member gets the same three attributes
// whichever setter wrote it.
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

void AsyncPostMap(int map, int subtype) { Async_PostMapEvent(map, subtype); }
void AsyncPostMapBuffer(int map, int buffer, int subtype) { Async_PostMapEventWithBuffer(map, buffer, subtype); }
void MapAddReal(int map, const char* key, double value) { DsMap_AddReal(map, key, value); }
void MapAddString(int map, const char* key, const char* text) { DsMap_AddString(map, key, text); }
bool MapAddInt64(int map, const char* key, int64_t value) { return DsMap_AddInt64(map, key, value); }

// Takes DsLock itself and keeps it until the add is finished, as the other map functions here with
// a lock of their own do.
void MapAddBool(int map, const char* key, bool value)
{
    DsLock lock;
    DsMap_TryAddBool(map, key, value);
}

// Adds a value of whatever kind the caller holds, by going to the map object directly. A null key
// or an index with no map ends the call with nothing added and nothing reported.
void MapAddValue(int map, const char* key, const RValue* value)
{
    // The lock comes before the lookup because target is a bare pointer: MapDelete takes the same
    // lock, so it cannot destroy the map between DsMap_Get and Add.
    DsLock lock;
    CDS_Map* target = key != nullptr ? DsMap_Get(map) : nullptr;
    if (target == nullptr)
        return;
    RValue name;
    RValue_InitString(&name, key);
    target->Add(&name, value);
    // The key is a temporary value made for this call, so its string is released by hand once Add
    // has returned.
    RValue_Destroy(&name);
}

void MapDelete(int map)
{
    DsLock lock;
    DsMap_DestroyIndex(map);
}

int ListNew()
{
    DsLock lock;
    return DsList_Create();
}

void MapAddList(int map, const char* key, int list) { DsMap_AddList(map, key, list); }
void ListAddMap(int list, int map) { DsList_AddMap(list, map); }
void MapClear(int map) { DsMap_ClearIndex(map); }
void ListClear(int list) { DsList_ClearIndex(list); }
void ListAddInt64(int list, int64_t value) { DsList_AddInt64(list, value); }

// Hands the caller a private copy of the used bytes. False means there is no such buffer and
// leaves both outputs untouched; true with null and 0 means the buffer is empty. Otherwise the
// block comes from MemoryManager and belongs to the caller, who must release it through the same
// manager, for example with the mem_free slot.
bool BufferCopyOut(int index, void** data, int* size)
{
    // Held until the copy is done, so that size and data pointer are read as a pair and stay valid
    // during memcpy.
    ScopedLock lock(BufferMutex_Get());
    const IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return false;
    *data = nullptr;
    *size = 0;
    if (buffer->m_usedSize <= 0)
        return true;
    *data = MemoryManager::Alloc(static_cast<uint64_t>(buffer->m_usedSize), __FILE__, __LINE__, false);
    std::memcpy(*data, buffer->m_pData, static_cast<size_t>(buffer->m_usedSize));
    *size = buffer->m_usedSize;
    return true;
}

// Writes byte by byte and starts again at index 0 after the last one. With m_size 8, offset 6 and
// size 4 the bytes land at 6, 7, 0 and 1. Data longer than the buffer overwrites its own earlier
// bytes, so the last m_size bytes remain. The caller must hold the buffer lock and make sure
// m_size is above 0.
void CopyWrapping(IBuffer& buffer, int offset, const uint8_t* data, int size)
{
    for (int i = 0; i < size; ++i)
        buffer.m_pData[(offset + i) % buffer.m_size] = data[i];
    buffer.ExtendUsedSize(buffer.m_size);
}

// Returns the number of bytes written, or -1 with nothing written. A write that does not fit is
// first tried as a wrapping one, then as a growing one; each needs both the caller's flag and a
// buffer of the right kind.
int BufferCopyIn(int index, int offset, const void* data, int size, bool grow, bool wrap)
{
    ScopedLock lock(BufferMutex_Get());
    IBuffer* buffer = BufferManager_Get(index);
    // Null data is accepted only when there is nothing to copy.
    if (buffer == nullptr || offset < 0 || size < 0 || (data == nullptr && size > 0))
        return -1;
    // Summed in 64 bits because offset 2147483647 plus size 1 would overflow an int.
    const int64_t end = static_cast<int64_t>(offset) + size;
    // A write ending exactly at the last byte still fits: offset 4 and size 4 in a buffer of 8
    // give end 8.
    if (end > buffer->m_size) {
        if (wrap && buffer->Wraps() && buffer->m_size > 0) {
            // The offset is reduced first, so offset 20 in a buffer of 8 starts at 4. The m_size
            // test above keeps this division away from zero.
            CopyWrapping(*buffer, offset % buffer->m_size, static_cast<const uint8_t*>(data), size);
            return size;
        }
        // The INT32_MAX test has to stand before Resize, whose argument is cut to 32 bits. A
        // Resize result below end counts as failure.
        if (!grow || buffer->m_type != BUFFER_GROW || end > INT32_MAX ||
            buffer->Resize(static_cast<int32_t>(end)) < end)
            return -1;
    }
    // m_pData is read only now, since Resize may have moved the storage.
    std::memcpy(buffer->m_pData + offset, data, static_cast<size_t>(size));
    buffer->ExtendUsedSize(end);
    return size;
}

int BufferNew(int size, int type, int alignment) { return BufferManager_Create(size, type, alignment); }
// The pointer is untyped for the caller, and the next two functions cast it back to IBuffer. They
// test nothing, so they must be given a non-null pointer obtained here.
void* BufferObject(int index) { return BufferManager_Get(index); }
int32_t BufferObjectPosition(void* buffer) { return static_cast<IBuffer*>(buffer)->m_position; }
void* BufferObjectData(void* buffer) { return static_cast<IBuffer*>(buffer)->m_pData; }

// The common gate of the struct functions: null for a null value or one of another kind, which
// makes the setters do nothing and the readers report nothing found.
ZqObjectBase* StructOf(RValue* value)
{
    return value != nullptr && RValue_GetKind(value) == VALUE_OBJECT ? value->pObj : nullptr;
}

void StructNew(RValue* out)
{
    // The old content is released first, so out must already hold a valid value, not raw memory.
    RValue_Destroy(out);
    RValue_NewStruct(out);
}

void StructSetBool(RValue* target, const char* name, bool value)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberBool(name, value ? 1 : 0, kMemberAttributes);
}

void StructSetReal(RValue* target, const char* name, double value)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberReal(name, value, kMemberAttributes);
}

// Stored as a real, which holds each int32_t exactly. Two slots of the table point here.
void StructSetInt(RValue* target, const char* name, int32_t value)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberReal(name, value, kMemberAttributes);
}

void StructSetValue(RValue* target, const char* name, const RValue* value)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberValue(name, value, kMemberAttributes);
}

void StructSetString(RValue* target, const char* name, const char* text)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberString(name, text, kMemberAttributes);
}

// Kept apart from the real setter because a double cannot hold all 64-bit integers:
// 9007199254740993 would be rounded.
void StructSetInt64(RValue* target, const char* name, int64_t value)
{
    if (ZqObjectBase* s = StructOf(target))
        s->SetMemberInt64(name, value, kMemberAttributes);
}

RValue* StructGet(RValue* target, const char* name)
{
    ZqObjectBase* s = StructOf(target);
    return s != nullptr && name != nullptr ? s->FindMemberByName(name) : nullptr;
}

// On entry *count is the room in names; on return it is the number written, while the result is
// the total. With 5 members and room for 3, three names are written, *count becomes 3 and 5 is
// returned. Room 0 writes nothing, so a first call can ask for the total.
int StructMemberNames(RValue* target, const char** names, int* count)
{
    ZqObjectBase* s = StructOf(target);
    if (s == nullptr || s->m_pMembers == nullptr) {
        *count = 0;
        return 0;
    }
    std::vector<int32_t> ids;
    s->m_pMembers->ForEach([&](MemberMap::Element& e) { ids.push_back(e.key); });
    // Saved before *count is overwritten below; a negative room writes no names.
    const int room = *count;
    int written = 0;
    for (; written < room && written < static_cast<int>(ids.size()); ++written)
        names[written] = Code_Variable_GetName(0, ids[written]);
    *count = written;
    return static_cast<int>(ids.size());
}

} // namespace

// Sets only the slots named here and leaves the rest of the table as it was, so a slot added to
// the struct needs a line in one of the three Fill functions.
void ZqRunnerInterface_FillData(ZqRunnerInterface& t)
{
    t.async_post_map = AsyncPostMap;
    t.async_post_map_buffer = AsyncPostMapBuffer;
    t.map_new_with_pairs = DsMap_CreateWithPairs;
    t.map_add_real = MapAddReal;
    t.map_add_string = MapAddString;
    t.map_add_int64 = MapAddInt64;
    t.buffer_copy_out = BufferCopyOut;
    t.buffer_copy_in = BufferCopyIn;
    t.buffer_new = BufferNew;
    t.list_new = ListNew;
    t.map_add_list = MapAddList;
    t.list_add_map = ListAddMap;
    t.map_clear = MapClear;
    t.list_clear = ListClear;
    t.list_add_int64 = ListAddInt64;
    t.map_add_bool = MapAddBool;
    t.map_add_value = MapAddValue;
    t.map_delete = MapDelete;
    t.struct_new = StructNew;
    t.struct_set_bool = StructSetBool;
    t.struct_set_real = StructSetReal;
    t.struct_set_int = StructSetInt;
    t.struct_set_value = StructSetValue;
    t.struct_set_string = StructSetString;
    t.buffer_object = BufferObject;
    t.buffer_object_position = BufferObjectPosition;
    t.buffer_object_data = BufferObjectData;
    t.struct_set_int_2 = StructSetInt;
    t.struct_set_int64 = StructSetInt64;
    t.struct_get = StructGet;
    t.struct_member_names = StructMemberNames;
}
