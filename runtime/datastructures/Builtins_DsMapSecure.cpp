/*
 * Turns a ds_map into a block of bytes tied to this machine and back, with a save file or a buffer
 * as the carrier. Saving goes from map to JSON to base64, then puts the result of BuildPrefix in
 * front. Loading rebuilds the prefix from the payload it was given and compares the two before it
 * decodes anything. Both directions share s_machineIdSource, so a block decodes only while the
 * source yields the identifier it was encoded with.
 */
#include "runtime/datastructures/Builtins_DsMapSecure.h"

#include "base/encoding/Base64.h"
#include "base/encoding/Sha1.h"
#include "base/files/FileHandle.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Os_MachineId.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/json/Json_Map.h"

#include <cstdio>
#include <cstring>

namespace
{
// Null selects Os_GetMachineId. A replacement must return a non-null text from MemoryManager,
// because BuildPrefix measures it and then frees it.
DsMachineIdSource s_machineIdSource = nullptr;

struct Prefix
{
    char text[DS_SECURE_PREFIX_LENGTH + 1];
};

// Group i is word i of the machine digest followed by word i of the payload
// digest. The machine digest is SHA-1 of the identifier; the payload digest
// is SHA-1 of the machine digest and the payload, so it binds the content to
// the machine without storing the identifier.
Prefix BuildPrefix(const char* payload, int32_t size)
{
    char* id = s_machineIdSource != nullptr ? s_machineIdSource() : Os_GetMachineId();
    Sha1Context machine;
    Sha1_Reset(&machine);
    Sha1_Input(&machine, id, static_cast<uint32_t>(std::strlen(id)));
    Sha1_Result(&machine);
    MemoryManager::Free(id);

    Sha1Context content;
    Sha1_Reset(&content);
    Sha1_Input(&content, machine.digest, sizeof(machine.digest));
    Sha1_Input(&content, payload, static_cast<uint32_t>(size));
    Sha1_Result(&content);

    Prefix prefix;
    // A group is 16 characters and snprintf adds a zero, hence the 17. The next group overwrites
    // that zero: group 0 fills 0 to 15, group 1 starts at 16, and the last zero lands on text[80].
    for (int i = 0; i < 5; ++i)
        std::snprintf(&prefix.text[i * 16], 17, "%08x%08x", machine.digest[i], content.digest[i]);
    return prefix;
}

// The map's JSON text, or "{ }" for an index that names no map.
char* MapJson(int32_t mapIndex)
{
    // Four bytes hold the three characters and the zero. The encoder gets the pointer's address
    // and may change it, so the pointer is returned as it stands after the call.
    auto* text = static_cast<char*>(MemoryManager::Alloc(4, __FILE__, __LINE__, false));
    std::memcpy(text, "{ }", 4);
    Json_EncodeMapToText(mapIndex, &text);
    return text;
}
} // namespace

void DsSecure_SetMachineIdSource(DsMachineIdSource source) { s_machineIdSource = source; }

char* DsSecure_Encode(int32_t mapIndex, int32_t* size)
{
    char* json = MapJson(mapIndex);
    const int32_t length = static_cast<int32_t>(std::strlen(json));
    // Base64 makes 4 characters of 3 bytes, rounded up, and the JSON's zero is encoded too. For "{
    // }" length is 3: 4 bytes become 8 characters plus a zero, and capacity is 20 / 3 + 4 = 10.
    // The 64-bit product keeps length * 4 from overflowing.
    const auto capacity = static_cast<int32_t>((static_cast<int64_t>(length) * 4 + 8) / 3 + 4);
    auto* block = static_cast<char*>(
        MemoryManager::Alloc(static_cast<uint64_t>(DS_SECURE_PREFIX_LENGTH + capacity), __FILE__, __LINE__, true));
    char* base64 = block + DS_SECURE_PREFIX_LENGTH;
    Base64_Encode(json, length + 1, base64, capacity);
    MemoryManager::Free(json);
    const int32_t base64Length = static_cast<int32_t>(std::strlen(base64));
    // The prefix is a digest over the finished base64 text, so it can only be filled in after
    // encoding.
    const Prefix prefix = BuildPrefix(base64, base64Length);
    std::memcpy(block, prefix.text, DS_SECURE_PREFIX_LENGTH);
    *size = DS_SECURE_PREFIX_LENGTH + base64Length;
    return block;
}

int32_t DsSecure_Decode(const char* data, int32_t size)
{
    if (data == nullptr || size < DS_SECURE_PREFIX_LENGTH)
        return -1;
    const int32_t payloadLength = size - DS_SECURE_PREFIX_LENGTH;
    const char* payload = data + DS_SECURE_PREFIX_LENGTH;
    const Prefix expected = BuildPrefix(payload, payloadLength);
    if (std::memcmp(data, expected.text, DS_SECURE_PREFIX_LENGTH) != 0)
        return -1;
    // The payload is copied to be terminated; the decoded block keeps one
    // zero byte more than it can be filled with, so the JSON text is always
    // terminated whatever the payload holds.
    auto* text = static_cast<char*>(
        MemoryManager::Alloc(static_cast<uint64_t>(payloadLength) + 1, __FILE__, __LINE__, true));
    std::memcpy(text, payload, static_cast<size_t>(payloadLength));
    // Four characters give three bytes, plus some slack: a payload of 8 gives 27 / 4 + 4 = 10,
    // ample for the 4 bytes of "{ }" and its zero.
    const auto capacity = static_cast<int32_t>((static_cast<int64_t>(payloadLength) + 1) * 3 / 4 + 4);
    auto* decoded = static_cast<uint8_t*>(
        MemoryManager::Alloc(static_cast<uint64_t>(capacity) + 1, __FILE__, __LINE__, true));
    Base64_Decode(text, capacity, decoded, false);
    MemoryManager::Free(text);
    const int32_t index = Json_DecodeTextToMap(reinterpret_cast<const char*>(decoded), -1);
    MemoryManager::Free(decoded);
    return index;
}

void ds_map_secure_save(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t mapIndex = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    DsResult_Real(result, 0.0);
    int32_t size = 0;
    char* bytes = DsSecure_Encode(mapIndex, &size);
    LoadSave_WriteSaveFileOrWarn(name, bytes, size);
    MemoryManager::Free(bytes);
}

void ds_map_secure_load(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Set first, so a failed open, a size out of range or a short read leaves -1.
    DsResult_Real(result, -1.0);
    char path[1024];
    LoadSave_ResolveSavePath(path, sizeof(path), Arg_GetString(args, 0));
    FileHandle* file = FileHandle_Open(path, "rb");
    if (file == nullptr)
        return;
    const int64_t size = FileHandle_Seek(file, 0, 2);
    FileHandle_Seek(file, 0, 0);
    // The upper bound lets size be cast to int32_t; a negative seek result fails the lower one.
    if (size >= DS_SECURE_PREFIX_LENGTH && size < INT32_MAX)
    {
        auto* data = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(size), __FILE__, __LINE__, false));
        if (FileHandle_ReadBytes(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size))
            DsResult_Real(result, DsSecure_Decode(data, static_cast<int32_t>(size)));
        MemoryManager::Free(data);
    }
    FileHandle_Close(file);
}

void ds_map_secure_load_buffer(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsResult_Real(result, -1.0);
    IBuffer* buffer = BufferManager_Get(Arg_GetInt32(args, 0));
    if (buffer == nullptr || buffer->m_position < 0 || buffer->m_position >= buffer->m_size)
        return;
    // Everything from the position to the end counts as one block: position 10 and size 98 give 88
    // bytes. The position then moves to the end even when decoding returns -1.
    const int32_t size = buffer->m_size - buffer->m_position;
    DsResult_Real(result, DsSecure_Decode(reinterpret_cast<const char*>(buffer->m_pData + buffer->m_position), size));
    buffer->m_position = buffer->m_size;
}

void ds_map_secure_save_buffer(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t mapIndex = Arg_GetInt32(args, 0);
    const int32_t bufferIndex = Arg_GetInt32(args, 1);
    int32_t size = 0;
    char* bytes = DsSecure_Encode(mapIndex, &size);
    // The encoded block is zero-filled past its bytes, so it reads as text.
    ScopedValue text;
    RValue_InitString(&text.value, bytes);
    MemoryManager::Free(bytes);
    DsResult_Real(result, BufferManager_Write(bufferIndex, BUFFER_TEXT, &text.value));
}
