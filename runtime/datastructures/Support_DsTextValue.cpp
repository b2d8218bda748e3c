/*
 * Converts single values to and from the binary records that the container texts are made of, and
 * handles their version and counts. A record is a kind followed by a payload that depends on it;
 * arrays recurse. Reading supports four encodings, chosen from the version number and the legacy
 * flag, and each record dispatches on that choice. Writer and reader must agree on the payload
 * size of each kind, because the stream has no marks to recover by.
 */
#include "runtime/datastructures/Support_DsTextValue.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <algorithm>

namespace
{
// Every value record takes at least its kind.
constexpr int32_t MIN_RECORD_BYTES = 4;

// The arrays being written, innermost first: an array met again inside
// itself is not followed.
struct ArrayPath
{
    const RefDynamicArrayOfRValue* array;
    // Points to the link in the calling WriteArray's frame, which outlives the inner call, so the
    // chain needs no allocation. Null for the outermost array.
    const ArrayPath* outer;
    int depth;
};

// Compares identity, not contents. An array that appears twice side by side is not on its own path
// and is written in full both times.
bool OnPath(const ArrayPath* path, const RefDynamicArrayOfRValue* array)
{
    for (; path != nullptr; path = path->outer)
        if (path->array == array)
            return true;
    return false;
}

void WriteRecord(CStream* stream, const RValue* value, const ArrayPath* path);

void WriteArray(CStream* stream, RefDynamicArrayOfRValue* array, const ArrayPath* path)
{
    const int depth = path != nullptr ? path->depth + 1 : 1;
    // An array whose sole element is itself is written as an array of length 1 holding undefined.
    // A null array skips this test and becomes an empty array.
    if (array != nullptr && (depth > DS_TEXT_MAX_DEPTH || OnPath(path, array)))
    {
        stream->WriteInt32(VALUE_UNDEFINED);
        return;
    }
    stream->WriteInt32(VALUE_ARRAY);
    if (array == nullptr)
    {
        stream->WriteInt32(0);
        return;
    }
    const ArrayPath inner{array, path, depth};
    stream->WriteInt32(array->Length());
    for (int32_t i = 0; i < array->Length(); ++i)
        WriteRecord(stream, array->ElementAt(i), &inner);
}

void WriteRecord(CStream* stream, const RValue* value, const ArrayPath* path)
{
    const uint32_t kind = RValue_GetKind(value);
    // Arrays write their own kind, since WriteArray may replace it with undefined.
    if (kind == VALUE_ARRAY)
    {
        WriteArray(stream, value->pArray, path);
        return;
    }
    stream->WriteInt32(static_cast<int32_t>(kind));
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        stream->WriteDouble(value->real);
        break;
    case VALUE_STRING:
        stream->WriteString(RValue_GetStringText(value));
        break;
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        stream->WriteInt64(value->v64);
        break;
    case VALUE_INT32:
        stream->WriteInt32(value->v32);
        break;
    case VALUE_UNDEFINED:
        break;
    // Just the kind has been written, without a payload; ReadCurrent consumes none for such a kind
    // either, so the records after it stay aligned.
    default:
        g_pMainConsole->Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int32_t>(value->kind));
        break;
    }
}

void SetUndefined(RValue* value)
{
    value->v64 = 0;
    value->kind = VALUE_UNDEFINED;
}

void ReadRecord(CStream* stream, RValue* value, DsTextEncoding encoding, int depth);

// A new array of count elements (each the number 0 until read), held in the
// value; null when the text nests too deep, which abandons the rest.
RefDynamicArrayOfRValue* NewArray(CStream* stream, RValue* value, int32_t count, int depth)
{
    // The reader counts the outermost array as depth 0 and the writer as depth 1, so >= here and >
    // there allow the same number of levels. On refusal the value stays as it was.
    if (depth >= DS_TEXT_MAX_DEPTH)
    {
        stream->Seek(0, 2);
        return nullptr;
    }
    RefDynamicArrayOfRValue* array = Array_New();
    if (count > 0)
    {
        array->m_pElements = static_cast<RValue*>(
            MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(count), __FILE__, __LINE__, true));
        array->m_length = count;
    }
    value->pArray = array;
    value->kind = VALUE_ARRAY;
    return array;
}

enum class Items
{
    Records, // each element one value record
    Rows,    // each element a row: a count and that many records
};

// A new array of count elements held in the value, read as records or as
// rows (arrays of records).
void ReadElements(CStream* stream, RValue* value, int32_t count, Items items, DsTextEncoding encoding, int depth)
{
    RefDynamicArrayOfRValue* array = NewArray(stream, value, count, depth);
    if (array == nullptr)
        return;
    // The array is unreachable until the caller stores it.
    GC_RootScope root(array);
    for (int32_t i = 0; i < count; ++i)
    {
        // A row is a count and its records, with no kind of its own. It becomes a nested array and
        // so uses up one level of depth.
        if (items == Items::Rows)
            ReadElements(stream, array->ElementAt(i), DsText_ReadCount(stream, MIN_RECORD_BYTES), Items::Records,
                         encoding, depth + 1);
        else
            ReadRecord(stream, array->ElementAt(i), encoding, depth + 1);
    }
}

void ReadArray(CStream* stream, RValue* value, DsTextEncoding encoding, int depth)
{
    const int32_t n = DsText_ReadCount(stream, MIN_RECORD_BYTES);
    // Current has one count. Rows has a row count first, and a single row is flattened: 1, 3, a,
    // b, c gives [a, b, c], while 2, 2, a, b, 1, c gives [[a, b], [c]].
    if (encoding == DsTextEncoding::Current)
        ReadElements(stream, value, n, Items::Records, encoding, depth);
    else if (encoding == DsTextEncoding::Rows && n == 1)
        ReadElements(stream, value, DsText_ReadCount(stream, MIN_RECORD_BYTES), Items::Records, encoding, depth);
    else
        ReadElements(stream, value, n, Items::Rows, encoding, depth);
}

void ReadString(CStream* stream, RValue* value)
{
    char* text = stream->ReadString();
    // A missing string reads as an empty one. The value must have its own text, as the buffer is
    // freed next.
    RValue_InitString(value, text != nullptr ? text : "");
    MemoryManager::Free(text);
}

// The first encoding carries a payload for numbers, strings and arrays only;
// other kinds keep their kind with a zero payload where that is a sound
// value, and read as undefined where it would be a null object, vector or
// accessor that later code follows.
void ReadFirstOther(RValue* value, uint32_t kind)
{
    switch (kind)
    {
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_REF:
        // Clears the whole 64-bit payload, so narrower kinds read as zero too.
        value->v64 = 0;
        value->kind = kind;
        break;
    default:
        SetUndefined(value);
        break;
    }
}

void ReadFirst(CStream* stream, RValue* value, uint32_t kind, int depth)
{
    switch (kind)
    {
    case VALUE_REAL:
        RValue_FromReal(value, stream->ReadDouble());
        break;
    case VALUE_STRING:
        ReadString(stream, value);
        break;
    case VALUE_ARRAY:
        // Unlike ReadArray, this keeps a single row nested: 1, 3, a, b, c gives [[a, b, c]].
        ReadElements(stream, value, DsText_ReadCount(stream, MIN_RECORD_BYTES), Items::Rows, DsTextEncoding::First,
                     depth);
        break;
    default:
        ReadFirstOther(value, kind);
        break;
    }
}

void ReadCurrent(CStream* stream, RValue* value, uint32_t kind, DsTextEncoding encoding, int depth)
{
    switch (kind)
    {
    case VALUE_REAL:
    // Booleans travel as doubles, as in WriteRecord, but keep their own kind.
    case VALUE_BOOL:
        value->real = stream->ReadDouble();
        value->kind = kind;
        break;
    case VALUE_STRING:
        ReadString(stream, value);
        break;
    case VALUE_ARRAY:
        ReadArray(stream, value, encoding, depth);
        break;
    case VALUE_PTR:
    case VALUE_INT64:
    case VALUE_REF:
        value->v64 = stream->ReadInt64();
        value->kind = kind;
        break;
    case VALUE_INT32:
        // The 32-bit read fills part of the payload; the rest is zeroed first.
        value->v64 = 0;
        value->v32 = stream->ReadInt32();
        value->kind = kind;
        break;
    // ReadRecord has already made the value undefined, and no payload follows.
    case VALUE_UNDEFINED:
        break;
    default:
        g_pMainConsole->Output("Attempting to ReadValue for unsupported type %d\n", static_cast<int32_t>(kind));
        break;
    }
}

void ReadRecord(CStream* stream, RValue* value, DsTextEncoding encoding, int depth)
{
    // The old contents are released while their kind is still known. The value is then made
    // undefined, so a branch that stores nothing leaves it valid.
    DS_Release(value);
    value->flags = 0;
    SetUndefined(value);
    const auto kind = static_cast<uint32_t>(stream->ReadInt32());
    switch (encoding)
    {
    case DsTextEncoding::Legacy:
        // Legacy records hold a kind, a double and a string. The double is read to move past it,
        // and the string becomes the value whatever the kind says.
        stream->ReadDouble();
        ReadString(stream, value);
        break;
    case DsTextEncoding::First:
        ReadFirst(stream, value, kind & RVALUE_KIND_MASK, depth);
        // This encoding masks the stored kind down to its kind bits before choosing; the later
        // ones compare the number as it stands.
        break;
    // Rows and Current share this path and differ in how ReadArray reads counts.
    default:
        ReadCurrent(stream, value, kind, encoding, depth);
        break;
    }
}
} // namespace

void DS_WriteValue(CStream* stream, const RValue* value) { WriteRecord(stream, value, nullptr); }

void DS_ReadValue(CStream* stream, RValue* value, DsTextEncoding encoding)
{
    ReadRecord(stream, value, encoding, 0);
}

// The last digit names the encoding; 3 is the current one, as in 303 for a list.
void DsText_WriteVersion(CStream* stream, DsTextKind kind) { stream->WriteInt32(kind + 3); }

bool DsText_ReadVersion(CStream* stream, const char* text, DsTextKind kind, bool legacy,
                        DsTextEncoding* encoding)
{
    stream->FromHexText(text);
    const int32_t version = stream->ReadInt32();
    // A map accepts 401, 402 and 403, which select First, Rows and Current: 402 gives table index
    // 1. The legacy flag overrides the encoding, but the version must still be in range.
    if (version < kind + 1 || version > kind + 3)
        return false;
    static const DsTextEncoding byDigit[] = {DsTextEncoding::First, DsTextEncoding::Rows, DsTextEncoding::Current};
    *encoding = legacy ? DsTextEncoding::Legacy : byDigit[version - kind - 1];
    return true;
}

int32_t DsText_ReadCount(CStream* stream, int32_t minItemBytes)
{
    const int32_t count = stream->ReadInt32();
    // With 40 bytes left and 4 for each item, a claimed 1000000 becomes 10 and a negative count
    // becomes 0. Callers size their storage by the result, so a damaged count cannot demand more
    // than the text could fill.
    const int64_t fits = stream->Remaining() / minItemBytes;
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, fits));
}
