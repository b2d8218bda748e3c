/*
 * Implements the script-facing buffer functions as thin wrappers: each reads its arguments, finds
 * the buffer through the manager and calls the matching buffer method. Most use ArgBuffer, which
 * reports a bad index, after setting a default answer that stands if the call stops early. The
 * queries for existence, type and alignment stay silent instead. Functions that make a buffer fill
 * or pack it first and take a table slot once there is something to store. The table at the end
 * gives each function its script name and argument count.
 */
#include "runtime/buffers/Builtins_Buffer.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/SizeLimit.h"
#include "runtime/buffers/Buffer_Async.h"
#include "runtime/buffers/Buffer_Encoding.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "runtime/buffers/SurfaceAccess.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>

namespace
{
// A buffer's size is an int32.
constexpr int64_t kLargestBuffer = INT32_MAX;

// The buffer named by argument i; an invalid index is reported.
IBuffer* ArgBuffer(const RValue* args, int i) { return BufferManager_GetReported(Arg_GetInt32(args, i)); }

// The buffer queries accept only index-like values and never report.
IBuffer* QueryBuffer(const RValue* args, int i)
{
    // A value of another kind, such as an undefined one, counts as no buffer, so the queries
    // answer false or -1 without attempting a conversion.
    switch (RValue_GetKind(&args[i]))
    {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
        return BufferManager_Get(RValue_ToInt32(&args[i]));
    default:
        return nullptr;
    }
}

// A new empty grow buffer filled by fill; it takes a slot only when filled.
template <typename Fill>
int32_t NewFilledBuffer(Fill fill)
{
    auto* buffer = new Buffer_Standard();
    // On failure the buffer is deleted here, as no table slot refers to it yet, and -1 tells the
    // caller that nothing was made.
    if (!fill(buffer))
    {
        delete buffer;
        return -1;
    }
    const int32_t index = BufferManager_AllocIndex();
    BufferManager_Store(index, buffer);
    return index;
}

// A new buffer adopting a block made from a source buffer.
int32_t AdoptBlock(uint8_t* block, int32_t length, const IBuffer* source)
{
    // An empty result is a failure too, and the block is released here because no buffer will take
    // it over.
    if (block == nullptr || length == 0)
    {
        MemoryManager::Free(block);
        return -1;
    }
    // A fast buffer copies the bytes, so the block is freed after the call; other types keep the
    // block and release it with the buffer. The new buffer takes the source's type and alignment.
    const bool fast = source->m_type == BUFFER_FAST;
    const int32_t index = BufferManager_CreateFromMemory(block, length, !fast, source->m_type, source->m_alignment);
    if (fast)
        MemoryManager::Free(block);
    return index;
}

// A digest or text of the range of arguments 1 and 2 as the result.
void RangeAnswer(RValue& result, const RValue* args, void (IBuffer::*answer)(RValue*, int32_t, int32_t))
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        (buffer->*answer)(&result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

// Asks the installed surface hooks, and reports a missing surface so that callers can simply stop.
bool SurfaceExists(int32_t surface)
{
    if (HookTable<SurfaceAccess>::Current().exists(surface))
        return true;
    ReportError("surface does not exist %d", surface);
    return false;
}
} // namespace

DS_BUILTIN(buffer_create)
{
    // Stays as the answer when the size or alignment is refused. An unknown type is different:
    // BufferManager_Create reports it and still returns an index.
    DsResult_Real(result, -1.0);
    // Read in 64 bits: a size past what a buffer holds is refused, not wrapped.
    const int64_t size = Arg_GetInt64(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t alignment = Arg_GetInt32(args, 2);
    if (!Size_Fits(size, kLargestBuffer, 1))
        ReportError("buffer_create: Illegal size %lld", static_cast<long long>(size));
    else if (alignment < 1 || alignment > 1024)
        ReportError("buffer_create: Illegal alignment size %d", alignment);
    else
        DsResult_Real(result, BufferManager_Create(static_cast<int32_t>(size), type, alignment));
}

DS_BUILTIN(buffer_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Uses the plain lookup, so deleting an index that holds no buffer is not reported.
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return;
    // A buffer that others still use is kept, since freeing it would leave them with a dead
    // pointer.
    if (buffer->m_inUseCount > 0)
        ReportError("Cannot delete buffer, it's in use by %d others", buffer->m_inUseCount);
    else
        BufferManager_Free(index);
}

DS_BUILTIN(buffer_write)
{
    // The value is passed on unconverted because the data kind decides how it is read.
    DsResult_Real(result, BufferManager_Write(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), &args[2]));
}

DS_BUILTIN(buffer_read)
{
    DsResult_Real(result, 0.0);
    IBuffer* buffer = ArgBuffer(args, 0);
    if (buffer == nullptr)
        return;
    // The status is tested first, so a -3 that was really stored in the buffer is returned as it
    // is. Only a failed read that leaves -3 in the result is turned into 0 and reported; a fast
    // buffer leaves 0 on failure and so gives no message here.
    if (buffer->Read(Arg_GetInt32(args, 1), &result) != 0 && RValue_GetKind(&result) == VALUE_REAL &&
        result.real == -3.0)
    {
        DsResult_Real(result, 0.0);
        ReportError_Plain("Attempting to read from outside the buffer, returning 0");
    }
}

DS_BUILTIN(buffer_poke)
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->Poke(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &args[3]);
}

DS_BUILTIN(buffer_peek)
{
    // The buffer writes the result itself; with an invalid index it is left untouched.
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->Peek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &result);
}

DS_BUILTIN(buffer_seek)
{
    DsResult_Real(result, -1.0);
    // Argument 1 is the base and argument 2 the offset; the answer is what Seek returns, or -1 for
    // an invalid index.
    if (IBuffer* buffer = ArgBuffer(args, 0))
        DsResult_Real(result, buffer->Seek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

DS_BUILTIN(buffer_save)
{
    // The answer is 0 whether or not the file could be written, since the outcome of SaveToFile is
    // not looked at.
    DsResult_Real(result, 0.0);
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->SaveToFile(Arg_GetString(args, 1), 0, -1);
}

DS_BUILTIN(buffer_save_ext)
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->SaveToFile(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

DS_BUILTIN(buffer_load)
{
    const char* name = Arg_GetString(args, 0);
    // The lambda runs before NewFilledBuffer returns, so holding the bare name pointer is enough.
    const int32_t index = NewFilledBuffer([name](IBuffer* buffer) { return buffer->LoadFromFile(name, 0, -1, 0); });
    // A failed load goes to the console rather than through ReportError, and the script receives
    // -1.
    if (index < 0)
        g_pMainConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
    DsResult_Real(result, index);
}

// Loads into an existing buffer with the same file range as buffer_load; the script's last
// argument replaces the final 0 of that call.
DS_BUILTIN(buffer_load_ext)
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->LoadFromFile(Arg_GetString(args, 1), 0, -1, Arg_GetInt32(args, 2));
}

DS_BUILTIN(buffer_load_partial)
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->LoadFromFile(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                             Arg_GetInt32(args, 4));
}

DS_BUILTIN(buffer_copy)
{
    DsResult_Real(result, 0.0);
    const int32_t sourceIndex = Arg_GetInt32(args, 0);
    const int32_t destinationIndex = Arg_GetInt32(args, 3);
    // Looks both buffers up without reporting, so that the message can say which of the two
    // indices is wrong. The source is checked first, and one buffer cannot serve as both sides.
    IBuffer* source = BufferManager_Get(sourceIndex);
    IBuffer* destination = BufferManager_Get(destinationIndex);
    if (source == nullptr)
        ReportError("Illegal Source Buffer Index %d", sourceIndex);
    else if (destination == nullptr)
        ReportError("Illegal Destination Buffer Index %d", destinationIndex);
    else if (source == destination)
        ReportError_Plain("Source and Destination buffers can't be the same");
    else
        source->CopyTo(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), destination, Arg_GetInt32(args, 4));
}

DS_BUILTIN(buffer_exists) { DsResult_Bool(result, QueryBuffer(args, 0) != nullptr); }

DS_BUILTIN(buffer_get_type)
{
    // Gives -1 when there is no buffer, where buffer_get_size would also report the index.
    const IBuffer* buffer = QueryBuffer(args, 0);
    DsResult_Real(result, buffer != nullptr ? buffer->m_type : -1);
}

DS_BUILTIN(buffer_get_alignment)
{
    const IBuffer* buffer = QueryBuffer(args, 0);
    DsResult_Real(result, buffer != nullptr ? buffer->m_alignment : -1);
}

DS_BUILTIN(buffer_fill)
{
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->Fill(Arg_GetInt32(args, 1), Arg_GetInt32(args, 4), Arg_GetInt32(args, 2), &args[3], -1, true);
}

DS_BUILTIN(buffer_get_size)
{
    DsResult_Real(result, -1.0);
    if (const IBuffer* buffer = ArgBuffer(args, 0))
        DsResult_Real(result, buffer->m_size);
}

DS_BUILTIN(buffer_tell)
{
    DsResult_Real(result, -1.0);
    if (const IBuffer* buffer = ArgBuffer(args, 0))
        DsResult_Real(result, buffer->m_position);
}

DS_BUILTIN(buffer_resize)
{
    IBuffer* buffer = ArgBuffer(args, 0);
    if (buffer == nullptr)
        return;
    // A negative size empties the buffer; one past what a buffer holds is refused.
    const int64_t size = Arg_GetInt64(args, 1);
    // Testing for a positive size first lets negative ones through to the clamp below: -5 becomes
    // Resize(0).
    if (size > 0 && !Size_Fits(size, kLargestBuffer, 1))
        ReportError("buffer_resize: Illegal size %lld", static_cast<long long>(size));
    else
        buffer->Resize(static_cast<int32_t>(std::max<int64_t>(size, 0)));
}

// The four builtins below take an offset in argument 1 and a size in argument 2, and differ just
// in the method they name.
DS_BUILTIN(buffer_md5) { RangeAnswer(result, args, &IBuffer::Md5); }
DS_BUILTIN(buffer_sha1) { RangeAnswer(result, args, &IBuffer::Sha1); }
DS_BUILTIN(buffer_crc32) { RangeAnswer(result, args, &IBuffer::Crc32); }
DS_BUILTIN(buffer_base64_encode) { RangeAnswer(result, args, &IBuffer::Base64Encode); }

DS_BUILTIN(buffer_base64_decode)
{
    const char* text = Arg_GetString(args, 0);
    // Text that cannot be decoded gives -1 and leaves the table unchanged.
    DsResult_Real(result, NewFilledBuffer([text](IBuffer* buffer) { return buffer->Base64Decode(text, 0, -1); }));
}

DS_BUILTIN(buffer_base64_decode_ext)
{
    // Decodes into an existing buffer at the offset in argument 2, and sets no result.
    if (IBuffer* buffer = ArgBuffer(args, 0))
        buffer->Base64Decode(Arg_GetString(args, 1), Arg_GetInt32(args, 2), -1);
}

// Strings, texts and invalid kinds give 0.
DS_BUILTIN(buffer_sizeof) { DsResult_Real(result, Buffer_SizeOfKind(Arg_GetInt32(args, 0))); }

DS_BUILTIN(buffer_get_address)
{
    // Builds a null pointer value before the lookup, so an invalid index answers null and not a
    // number.
    RValue_Destroy(&result);
    result.ptr = nullptr;
    result.flags = 0;
    result.kind = VALUE_PTR;
    // This is the buffer's own block, not a copy, so the address holds only as long as that block
    // does.
    if (IBuffer* buffer = ArgBuffer(args, 0))
        result.ptr = buffer->m_pData;
}

DS_BUILTIN(buffer_get_surface)
{
    IBuffer* buffer = ArgBuffer(args, 0);
    if (buffer == nullptr || !SurfaceExists(Arg_GetInt32(args, 1)))
        return;
    // GetSurface takes no offset, so the position is set to the script's offset beforehand.
    // buffer_set_surface passes its offset directly and needs no seek.
    buffer->Seek(0, Arg_GetInt32(args, 2));
    buffer->GetSurface(Arg_GetInt32(args, 1));
}

DS_BUILTIN(buffer_set_surface)
{
    IBuffer* buffer = ArgBuffer(args, 0);
    if (buffer != nullptr && SurfaceExists(Arg_GetInt32(args, 1)))
        buffer->SetSurface(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

DS_BUILTIN(buffer_set_used_size)
{
    IBuffer* buffer = ArgBuffer(args, 0);
    if (buffer == nullptr)
        return;
    const int32_t size = Arg_GetInt32(args, 1);
    // Zero is accepted; a negative size is reported and changes nothing.
    if (size < 0)
        ReportError("Illegal size passed to buffer_set_used_size %d", size);
    else
        buffer->ExtendUsedSize(size);
}

// The buffer the compress builtins name; an invalid index is reported with
// the builtin's own message.
IBuffer* PackingSource(const RValue* args, const char* builtin)
{
    IBuffer* buffer = BufferManager_Get(Arg_GetInt32(args, 0));
    if (buffer == nullptr)
        ReportError("Error in %s(): Illegal Buffer Index", builtin);
    return buffer;
}

DS_BUILTIN(buffer_compress)
{
    DsResult_Real(result, -1.0);
    if (IBuffer* buffer = PackingSource(args, "buffer_compress"))
    {
        int32_t length = 0;
        uint8_t* block = buffer->Compress(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &length);
        // AdoptBlock takes over the block in either case, so nothing is freed here. A failed or
        // empty result gives -1; otherwise the packed data lands in a new buffer and the source
        // keeps its own.
        DsResult_Real(result, AdoptBlock(block, length, buffer));
    }
}

DS_BUILTIN(buffer_decompress)
{
    DsResult_Real(result, -1.0);
    if (IBuffer* buffer = PackingSource(args, "buffer_decompress"))
    {
        int32_t length = 0;
        // Follows the same path as buffer_compress, so the unpacked buffer also gets the type and
        // alignment of its source.
        uint8_t* block = buffer->Decompress(&length);
        DsResult_Real(result, AdoptBlock(block, length, buffer));
    }
}

// The order matters, because registration splits the table by position: the two compress rows must
// stay last. With 38 rows the split falls at 36, and a new row belongs above the vertex-buffer
// note unless that count of 2 is changed as well.
const DsBuiltinRow g_BufferBuiltins[] = {
    {"buffer_create", buffer_create, 3},
    {"buffer_delete", buffer_delete, 1},
    {"buffer_write", buffer_write, 3},
    {"buffer_read", buffer_read, 2},
    {"buffer_poke", buffer_poke, 4},
    {"buffer_peek", buffer_peek, 3},
    {"buffer_seek", buffer_seek, 3},
    {"buffer_save", buffer_save, 2},
    {"buffer_save_ext", buffer_save_ext, 4},
    {"buffer_load", buffer_load, 1},
    {"buffer_load_ext", buffer_load_ext, 3},
    {"buffer_load_partial", buffer_load_partial, 5},
    {"buffer_save_async", buffer_save_async, 4},
    {"buffer_load_async", buffer_load_async, 4},
    {"buffer_async_group_begin", buffer_async_group_begin, 1},
    {"buffer_async_group_end", buffer_async_group_end, 0},
    {"buffer_async_group_option", buffer_async_group_option, 2},
    {"buffer_copy", buffer_copy, 5},
    {"buffer_exists", buffer_exists, 1},
    {"buffer_get_type", buffer_get_type, 1},
    {"buffer_get_alignment", buffer_get_alignment, 1},
    {"buffer_fill", buffer_fill, 5},
    {"buffer_get_size", buffer_get_size, 1},
    {"buffer_tell", buffer_tell, 1},
    {"buffer_resize", buffer_resize, 2},
    {"buffer_md5", buffer_md5, 3},
    {"buffer_sha1", buffer_sha1, 3},
    {"buffer_crc32", buffer_crc32, 3},
    {"buffer_base64_encode", buffer_base64_encode, 3},
    {"buffer_base64_decode", buffer_base64_decode, 1},
    {"buffer_base64_decode_ext", buffer_base64_decode_ext, 3},
    {"buffer_sizeof", buffer_sizeof, 1},
    {"buffer_get_address", buffer_get_address, 1},
    {"buffer_get_surface", buffer_get_surface, 3},
    {"buffer_set_surface", buffer_set_surface, 3},
    {"buffer_set_used_size", buffer_set_used_size, 2},
    // The vertex-buffer rows are registered here.
    {"buffer_compress", buffer_compress, 3},
    {"buffer_decompress", buffer_decompress, 1},
};
// Derived from the array, so adding a row updates both the count and the split.
const int32_t g_BufferBuiltinCount = static_cast<int32_t>(sizeof(g_BufferBuiltins) / sizeof(g_BufferBuiltins[0]));
// Before the two compress rows.
const int32_t g_BufferVertexRowsAt = g_BufferBuiltinCount - 2;
