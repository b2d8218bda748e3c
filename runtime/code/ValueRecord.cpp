#include "runtime/code/ValueRecord.h"

#include "base/console/ReportError.h"
#include "base/memory/VMString.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/NestingLimit.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/gc/GC_Collector.h"

#include <cstdio>
#include <vector>

namespace
{
// Far beyond any game's arrays; a count above it is damage.
constexpr int32_t kMaxSavedArrayLength = 1 << 24;
// Every record takes at least its kind word.
constexpr size_t kMinRecordBytes = 4;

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

// Writes the kind word and the payload of anything but an array's
// elements; returns the array whose elements follow, or null.
RefDynamicArrayOfRValue* WriteHead(const RValue* value, IBuffer* buffer, bool arrayTooDeep)
{
    WriteInteger(buffer, BUFFER_U32, value->kind);
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        WriteReal(buffer, value->real);
        return nullptr;
    case VALUE_STRING:
        buffer->WriteString(RValue_GetStringText(value));
        return nullptr;
    case VALUE_ARRAY:
    {
        // A null array is written as an empty one: the reader always
        // expects a count.
        RefDynamicArrayOfRValue* array = arrayTooDeep ? nullptr : value->pArray;
        WriteInteger(buffer, BUFFER_S32, array != nullptr ? array->Length() : 0);
        return array != nullptr && array->Length() > 0 ? array : nullptr;
    }
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        WriteInteger(buffer, BUFFER_U64, value->v64);
        return nullptr;
    case VALUE_INT32:
        WriteInteger(buffer, BUFFER_S32, value->v32);
        return nullptr;
    default:
        return nullptr;
    }
}

struct ArrayCursor
{
    RefDynamicArrayOfRValue* array;
    int32_t next;
};

// Reads the kind word and the payload of anything but an array's elements
// into storage that holds no reference; returns the new array whose
// elements follow, or null.
RefDynamicArrayOfRValue* ReadHead(SaveReader& reader, RValue* destination)
{
    destination->v64 = 0;
    destination->flags = 0;
    destination->kind = reader.U32();
    switch (RValue_GetKind(destination))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        destination->real = reader.F64();
        return nullptr;
    case VALUE_STRING:
    {
        // The text view ends at its NUL inside the save's bytes.
        const std::string_view text = reader.Text();
        RValue_InitString(destination, reader.Ok() ? text.data() : "");
        return nullptr;
    }
    case VALUE_ARRAY:
    {
        const int32_t length = reader.Count(kMinRecordBytes, kMaxSavedArrayLength, "array");
        RefDynamicArrayOfRValue* array = Array_New();
        destination->kind = VALUE_ARRAY;
        destination->pArray = array;
        if (length == 0)
            return nullptr;
        array->GrowTo(length - 1);
        return array;
    }
    case VALUE_PTR:
        reader.U64();
        return nullptr;
    case VALUE_INT64:
    case VALUE_REF:
        destination->v64 = static_cast<int64_t>(reader.U64());
        return nullptr;
    case VALUE_INT32:
        destination->v32 = reader.I32();
        return nullptr;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
    case VALUE_UNSET:
        return nullptr;
    default:
        destination->kind = VALUE_UNDEFINED;
        return nullptr;
    }
}
} // namespace

void RValue_Serialise(const RValue* value, IBuffer* buffer)
{
    std::vector<ArrayCursor> open;
    RefDynamicArrayOfRValue* array = WriteHead(value, buffer, false);
    if (array != nullptr)
        open.push_back({array, 0});
    while (!open.empty())
    {
        ArrayCursor& top = open.back();
        if (top.next == top.array->Length())
        {
            open.pop_back();
            continue;
        }
        const RValue* element = top.array->ElementAt(top.next++);
        const bool tooDeep = RValue_GetKind(element) == VALUE_ARRAY && open.size() >= static_cast<size_t>(kValueNestingLimit);
        if (tooDeep)
            ReportError("game_save() - arrays nested more than %d deep (an array that holds itself) cannot be saved",
                        kValueNestingLimit);
        if (RefDynamicArrayOfRValue* inner = WriteHead(element, buffer, tooDeep))
            open.push_back({inner, 0});
    }
}

bool RValue_ReadSaved(SaveReader& reader, RValue* destination)
{
    ScopedValue root;
    std::vector<ArrayCursor> open;
    if (RefDynamicArrayOfRValue* array = ReadHead(reader, &root.value))
        open.push_back({array, 0});
    while (!open.empty() && reader.Ok())
    {
        ArrayCursor& top = open.back();
        if (top.next == top.array->Length())
        {
            open.pop_back();
            continue;
        }
        // The element holds the number 0 that growing the array put there.
        RefDynamicArrayOfRValue* inner = ReadHead(reader, top.array->ElementAt(top.next++));
        if (inner == nullptr)
            continue;
        if (open.size() >= static_cast<size_t>(kValueNestingLimit))
        {
            char reason[96];
            std::snprintf(reason, sizeof reason, "arrays nested more than %d deep", kValueNestingLimit);
            reader.Fail(reason);
            break;
        }
        open.push_back({inner, 0});
    }
    if (!reader.Ok())
    {
        RValue_DiscardSaved(&root.value);
        RValue_InitUnset(destination);
        destination->flags = 0;
        return false;
    }
    root.MoveTo(destination);
    destination->flags = 0;
    return true;
}

bool RValue_Deserialise(RValue* destination, IBuffer* buffer)
{
    SaveReader reader(*buffer);
    const bool ok = RValue_ReadSaved(reader, destination);
    if (!ok)
        destination->kind = VALUE_UNDEFINED;
    buffer->m_position = static_cast<int32_t>(reader.Position());
    return ok;
}

void RValue_DiscardSaved(RValue* value)
{
    std::vector<RefDynamicArrayOfRValue*> arrays;
    // Arrays that only the read value holds are taken apart; anything else
    // is released as usual.
    auto take = [&arrays](RValue* v) {
        if (!g_GC.enabled && RValue_GetKind(v) == VALUE_ARRAY && v->pArray != nullptr && v->pArray->m_refCount == 1)
            arrays.push_back(v->pArray);
        else
            RValue_Destroy(v);
        RValue_InitUnset(v);
    };
    take(value);
    for (size_t i = 0; i < arrays.size(); ++i)
        for (int32_t k = 0; k < arrays[i]->Length(); ++k)
            take(arrays[i]->ElementAt(k));
    for (RefDynamicArrayOfRValue* array : arrays)
        delete array;
}
