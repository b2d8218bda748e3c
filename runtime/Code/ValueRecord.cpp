/*
 * Writes a value to a byte buffer as a kind word followed by its payload, and reads it back. Both
 * directions switch on the kind and must handle the same cases with the same item sizes, since the
 * stream has no record lengths to recover by. Arrays store a count and then their elements as full
 * records, so nested arrays are handled by recursion.
 */
#include "runtime/Code/ValueRecord.h"

#include "runtime/Buffer/IBuffer.h"
#include "runtime/Code/RefDynamicArrayOfRValue.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/VMString.h"
#include "runtime/Platform/MemoryManager.h"

namespace
{
// The item is handed over as a 64-bit integer whatever its size in the stream; dataKind selects
// the stored form.
void WriteInteger(IBuffer* buffer, int32_t dataKind, int64_t i)
{
    RValue item;
    item.flags = 0;
    item.v64 = i;
    item.kind = VALUE_INT64;
    buffer->Write(dataKind, &item);
}

void WriteReal(IBuffer* buffer, double d)
{
    RValue item;
    item.flags = 0;
    RValue_FromReal(&item, d);
    buffer->Write(BUFFER_F64, &item);
}

double ReadReal(IBuffer* buffer)
{
    ScopedValue item;
    buffer->Read(BUFFER_F64, &item.value);
    // A read that does not deliver a real gives 0.
    return RValue_GetKind(&item.value) == VALUE_REAL ? item.value.real : 0.0;
}

int64_t ReadU64(IBuffer* buffer)
{
    ScopedValue item;
    buffer->Read(BUFFER_U64, &item.value);
    return RValue_GetKind(&item.value) == VALUE_INT64 ? item.value.v64 : 0;
}

void ReadArray(RValue* destination, IBuffer* buffer)
{
    int32_t count = buffer->ReadS32();
    // Every element record takes at least its 4-byte kind word, so a count
    // beyond what the buffer still holds is corrupt input.
    const int32_t remaining = buffer->m_size - buffer->m_position;
    // With 20 bytes left, a count of 1000 is cut to 5. A negative count passes this test and gives
    // an empty array below.
    if (count > remaining / 4)
        count = remaining / 4;
    RefDynamicArrayOfRValue* array = Array_New();
    destination->pArray = array;
    if (count <= 0)
        return;
    array->m_pElements = static_cast<RValue*>(
        MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(count), __FILE__, __LINE__, true));
    array->m_length = count;
    // The new elements are raw storage, which RValue_Deserialise accepts because it sets every
    // field itself.
    for (int32_t i = 0; i < count; ++i)
        RValue_Deserialise(array->ElementAt(i), buffer);
}
} // namespace

void RValue_Serialise(const RValue* value, IBuffer* buffer)
{
    WriteInteger(buffer, BUFFER_U32, value->kind);
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    // Booleans keep their payload in the real field, so they share the 8-byte form.
    case VALUE_BOOL:
        WriteReal(buffer, value->real);
        break;
    case VALUE_STRING:
        buffer->WriteString(RValue_GetStringText(value));
        break;
    case VALUE_ARRAY:
    {
        // A null array is written as an empty one, so the reader, which
        // always expects a count, stays in step with the stream.
        RefDynamicArrayOfRValue* array = value->pArray;
        WriteInteger(buffer, BUFFER_S32, array != nullptr ? array->Length() : 0);
        if (array == nullptr)
            break;
        for (int32_t i = 0; i < array->Length(); ++i)
            RValue_Serialise(array->ElementAt(i), buffer);
        break;
    }
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        WriteInteger(buffer, BUFFER_U64, value->v64);
        break;
    case VALUE_INT32:
        WriteInteger(buffer, BUFFER_S32, value->v32);
        break;
    // Other kinds, such as undefined, consist of the kind word alone.
    default:
        break;
    }
}

void RValue_Deserialise(RValue* destination, IBuffer* buffer)
{
    // Cleared first, so kinds without a payload end up with zero and a 32-bit integer leaves no
    // stray upper bytes.
    destination->v64 = 0;
    destination->flags = 0;
    destination->kind = static_cast<uint32_t>(buffer->ReadS32());
    switch (RValue_GetKind(destination))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        destination->real = ReadReal(buffer);
        break;
    case VALUE_STRING:
    {
        char* text = buffer->ReadString();
        // A null text becomes an empty string; the buffer's text is freed once the value has been
        // built.
        RValue_InitString(destination, text != nullptr ? text : "");
        VM_Free(text);
        break;
    }
    case VALUE_ARRAY:
        ReadArray(destination, buffer);
        break;
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        destination->v64 = ReadU64(buffer);
        break;
    case VALUE_INT32:
        destination->v32 = buffer->ReadS32();
        break;
    default:
        break;
    }
}
