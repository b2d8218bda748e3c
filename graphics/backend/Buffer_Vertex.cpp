/*
 * Copies the bytes of unfrozen vertex buffers into byte buffers for three script builtins. Each
 * builtin fills a VertexRange through CheckVertices, optionally CheckRange, then CheckFormat, and
 * the first check that fails reports and ends the call. The two create forms share
 * CreateFromVertexBuffer, which makes a new buffer in CreateFromRange, while the copy form writes
 * into an existing one. The checks must keep their order, since the later ones read the record
 * that CheckVertices found.
 */
#include "graphics/backend/Buffer_Vertex.h"

#include "base/console/ReportError.h"
#include "graphics/backend/VertexBufferTable.h"
#include "graphics/backend/VertexFormat.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/DsBuiltin.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{
// A vertex range checked in the builtins' order; null after a report.
struct VertexRange
{
    VertexBufferRecord* vertices = nullptr;
    // Bytes per vertex, filled in by CheckFormat. It is 64 bits wide so that products with vertex
    // counts are formed without 32-bit overflow.
    int64_t stride = 0;
    int32_t first = 0;
    int32_t count = 0;
};

// Returns false so that a check can report and fail in one statement.
bool Fail(const std::string& prefix, const char* message)
{
    ReportError("%s%s", prefix.c_str(), message);
    return false;
}

// The existence, frozen and empty checks shared by the three builtins.
bool CheckVertices(const std::string& prefix, int32_t index, const char* missing, const char* frozen,
                   const char* empty, VertexRange* range)
{
    range->vertices = VertexBuffer_Get(index);
    if (range->vertices == nullptr)
        return Fail(prefix, missing);
    if (range->vertices->frozen != 0)
        return Fail(prefix, frozen);
    // A buffer with no format set (-1) is reported as empty too, before CheckFormat looks the id
    // up.
    if (range->vertices->vertexCount <= 0 || range->vertices->formatId == -1)
        return Fail(prefix, empty);
    // The range starts as the whole buffer, so the plain create form needs no call to CheckRange.
    range->first = 0;
    range->count = range->vertices->vertexCount;
    return true;
}

bool CheckRange(const std::string& prefix, int32_t first, int32_t count, VertexRange* range)
{
    if (count <= 0)
        return Fail(prefix, "Specified number of verts invalid.");
    if (first < 0 || first >= range->vertices->vertexCount)
        return Fail(prefix, "Specified start vertex out of range.");
    range->first = first;
    // A count running past the end is shortened, not refused: with 10 vertices, first 8 and count
    // 5 leave 2. Subtracting first, already known to be in range, avoids the overflow that first +
    // count could cause.
    range->count = std::min(count, range->vertices->vertexCount - first);
    return true;
}

bool CheckFormat(const std::string& prefix, VertexRange* range)
{
    const VertexFormat* format = VertexFormat_Find(static_cast<uint32_t>(range->vertices->formatId));
    if (format == nullptr)
        return Fail(prefix, "vertex format is invalid.");
    range->stride = format->stride;
    return true;
}

bool AlignmentValid(int32_t alignment) { return alignment >= 1 && alignment <= 1024; }

// A new buffer holding the range's vertex bytes at offset 0; -1 on failure.
int32_t CreateFromRange(const VertexRange& range, int32_t type, int32_t alignment)
{
    // The size is compared in 64 bits before it is narrowed. One above INT32_MAX skips the
    // creation and leaves the index at -1.
    const int64_t bytes = range.stride * range.count;
    const int32_t index = bytes <= INT32_MAX ? BufferManager_Create(static_cast<int32_t>(bytes), type, alignment) : -1;
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
    {
        ReportError_Plain("buffer_create_from_vertex_buffer: Error occurred created buffer");
        return index;
    }
    if (bytes > 0)
        Buffer_CopyMemoryToBuffer(buffer, range.vertices->data + range.stride * range.first, static_cast<int32_t>(bytes),
                                  0, static_cast<int32_t>(bytes), 0, false, false, false);
    return index;
}
} // namespace

namespace
{
// The two create builtins: the _ext form also takes a vertex range.
void CreateFromVertexBuffer(RValue& result, const RValue* args, const std::string& prefix, bool withRange)
{
    // Set before any check, so every early return leaves -1 as the script's result.
    DsResult_Real(result, -1.0);
    VertexRange range;
    if (!CheckVertices(prefix, Arg_GetInt32(args, 0), "Specified vertex buffer doesn't exist.",
                       "Can't create buffer from frozen vertex buffer.", "Can't create buffer from empty vertex buffer.",
                       &range))
        return;
    // Alignment is checked before the range, so a call with both wrong reports only the alignment.
    const int32_t alignment = Arg_GetInt32(args, 2);
    if (!AlignmentValid(alignment))
    {
        Fail(prefix, "Illegal alignment size");
        return;
    }
    // The plain form is registered with three arguments, so withRange must be tested first to keep
    // args[3] and args[4] from being read.
    if (withRange && !CheckRange(prefix, Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), &range))
        return;
    // The plain form has no message of its own for a format id that names no
    // format: it stops with the _ext form's message rather than read one.
    if (!CheckFormat(prefix, &range))
        return;
    DsResult_Real(result, CreateFromRange(range, Arg_GetInt32(args, 1), alignment));
}
} // namespace

void buffer_create_from_vertex_buffer(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CreateFromVertexBuffer(result, args, "buffer_create_from_vertex_buffer: ", false);
}

void buffer_create_from_vertex_buffer_ext(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CreateFromVertexBuffer(result, args, "buffer_create_from_vertex_buffer_ext: ", true);
}

void buffer_copy_from_vertex_buffer(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const std::string prefix = "buffer_copy_from_vertex_buffer: ";
    VertexRange range;
    // The chain stops at the first failure, so one call gives at most one report. The destination
    // is looked up only after the source has passed.
    if (!CheckVertices(prefix, Arg_GetInt32(args, 0), "Illegal Vertex Buffer Index",
                       "Can't copy from frozen vertex buffer.", "Can't copy from empty vertex buffer.", &range) ||
        !CheckRange(prefix, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &range) || !CheckFormat(prefix, &range))
        return;
    IBuffer* destination = BufferManager_Get(Arg_GetInt32(args, 3));
    if (destination == nullptr)
    {
        Fail(prefix, "Illegal Destination Buffer Index");
        return;
    }
    // The whole source is handed over along with an offset and a length inside it. The clamped
    // range lies within this total, so this one test also covers the narrowing of both products
    // below.
    const int64_t total = range.stride * range.vertices->vertexCount;
    if (total > INT32_MAX || total <= 0)
        return;
    // With a stride of 24, first 2 and count 3, the copy reads 72 bytes from source offset 48.
    // args[4] is the place in the destination, and the flags after it depend on the destination's
    // type and size.
    Buffer_CopyMemoryToBuffer(destination, range.vertices->data, static_cast<int32_t>(total),
                              static_cast<int32_t>(range.stride * range.first),
                              static_cast<int32_t>(range.stride * range.count), Arg_GetInt32(args, 4),
                              destination->m_type == BUFFER_GROW || destination->m_size == 0, destination->Wraps(),
                              false);
}

// The last number in each row is the argument count, and it must cover the highest args index that
// the function reads.
const DsBuiltinRow g_BufferVertexBuiltins[] = {
    {"buffer_create_from_vertex_buffer", buffer_create_from_vertex_buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", buffer_create_from_vertex_buffer_ext, 5},
    {"buffer_copy_from_vertex_buffer", buffer_copy_from_vertex_buffer, 5},
};
const int32_t g_BufferVertexBuiltinCount =
    static_cast<int32_t>(sizeof(g_BufferVertexBuiltins) / sizeof(g_BufferVertexBuiltins[0]));
