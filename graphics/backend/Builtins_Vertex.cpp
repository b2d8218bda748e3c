// The "Buffers.." vertex-buffer builtins and the "Shaders.." vertex-format
// builtins. Element writers come in two forms: validating ones that find the
// element's slot in the format and refuse bad writes with "VERTEX BUILDER"
// texts, and the fast ones of release mode that append in call order after
// the few checks that keep writes inside the buffer.
#include "graphics/backend/Builtins_GpuGroups.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/backend/TextureArg.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexBufferTable.h"
#include "graphics/backend/VertexBuilders_Select.h"
#include "graphics/backend/VertexFormat.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// One registration row, filled by position in kFormatRows and kBufferRows.
struct VertexRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)

void Result(RValue& r, double value)
{
    RValue_FromReal(&r, value);
}

// ---- formats ----

BUILTIN(F_VertexFormatBegin)
{
    // The result is -1 even on success. The id of the format comes from vertex_format_end once its
    // elements are known.
    Result(r, -1);
    if (argc != 0)
        ReportError("vertex_format_begin(): Illegal argument count");
    else if (!VertexFormat_Begin())
        ReportError("vertex_format_begin(): Can't start a new format, still creating another one.");
}

// Adds an element to the format being built, or reports why it cannot.
void AddElement(const char* name, int32_t type, int32_t usage)
{
    // The started check comes before the room check, so a script that forgot vertex_format_begin
    // is told that and not that there are too many elements. The caller passes its script name
    // because several builtins share these texts.
    if (!VertexFormat_IsBuilding())
        ReportError("%s(): haven't started a new format.", name);
    else if (!VertexFormat_HasRoom())
        ReportError("%s(): Too many elements", name);
    else
        VertexFormat_AddElement(type, usage);
}

// Each of these fixes a type and usage pair. The writers look elements up by the same pair, so a
// position added here as two floats is filled by vertex_position and not by vertex_position_3d.
BUILTIN(F_VertexFormatAddPosition) { (void)r, (void)argc, (void)a; AddElement("vertex_format_add_position", VET_FLOAT2, VEU_POSITION); }
BUILTIN(F_VertexFormatAddPosition3D) { (void)r, (void)argc, (void)a; AddElement("vertex_format_add_position_3d", VET_FLOAT3, VEU_POSITION); }
BUILTIN(F_VertexFormatAddColour) { (void)r, (void)argc, (void)a; AddElement("vertex_format_add_colour", VET_COLOUR, VEU_COLOUR); }
BUILTIN(F_VertexFormatAddNormal) { (void)r, (void)argc, (void)a; AddElement("vertex_format_add_normal", VET_FLOAT3, VEU_NORMAL); }
// Registered under both the textcoord and texcoord spellings, so errors show this name whichever
// one the script used.
BUILTIN(F_VertexFormatAddTexcoord) { (void)r, (void)argc, (void)a; AddElement("vertex_format_add_textcoord", VET_FLOAT2, VEU_TEXCOORD); }

BUILTIN(F_VertexFormatAddCustom)
{
    (void)r, (void)argc;
    const int32_t type = Arg_GetInt32(a, 0);
    int32_t usage = Arg_GetInt32(a, 1);
    // Both tests rely on the enum values being consecutive, with the named constants as first and
    // last.
    if (type < VET_FLOAT1 || type > VET_UBYTE4)
        return ReportError("vertex_format_add_custom(): illegal types");
    if (usage < VEU_POSITION || usage > VEU_SAMPLE)
        return ReportError("vertex_format_add_custom(): illegal usage");
    // Blend weights and indices travel as texture coordinates.
    if (usage == VEU_BLENDWEIGHT || usage == VEU_BLENDINDICES)
        usage = VEU_TEXCOORD;
    // The usage stored may therefore differ from the one the script gave: an element added as a
    // blend weight is found later as a texture coordinate.
    AddElement("vertex_format_add_custom", type, usage);
}

BUILTIN(F_VertexFormatEnd)
{
    (void)argc, (void)a;
    const int32_t id = VertexFormat_End();
    // Without a started format the result is left unwritten; otherwise it is the id that
    // vertex_begin and vertex_format_delete take.
    if (id == -1)
        ReportError("vertex_format_end(): Can't end format, you haven't started one yet.");
    else
        Result(r, id);
}

BUILTIN(F_VertexFormatDelete)
{
    (void)r, (void)argc;
    VertexFormat_Delete(Arg_GetInt32(a, 0));
}

// ---- buffers ----

BUILTIN(F_VertexCreateBuffer)
{
    (void)a;
    // Stored before the checks so that an early return gives the script -1 as the buffer index.
    Result(r, -1);
    if (argc != 0)
        return ReportError("vertex_create_buffer: Illegal argument count");
    Result(r, VertexBuffer_Create(kVertexBufferDefaultSize));
}

BUILTIN(F_VertexCreateBufferExt)
{
    (void)argc;
    Result(r, -1);
    // Small requests are raised to the minimum without a message, whereas sizes above the maximum
    // are refused.
    const uint32_t size = std::max(Arg_GetUInt32(a, 0), kVertexBufferMinSize);
    if (size > kVertexBufferMaxSize)
        return ReportError("vertex_create_buffer_ext: size %u is too large", size);
    Result(r, VertexBuffer_Create(size));
}

// Bytes [offset, offset + size) of the buffer into out; a wrapping buffer
// continues from its start. False when the range leaves the buffer.
bool CopyBlock(const IBuffer& buffer, int64_t offset, uint32_t size, uint8_t* out)
{
    const int64_t bufferSize = buffer.m_size;
    // An offset outside the buffer, or an empty buffer, is acceptable only when nothing is to be
    // copied. This also ensures that the wrapping loop below starts at a valid position and makes
    // progress.
    if (bufferSize <= 0 || offset < 0 || offset >= bufferSize)
        return size == 0;
    if (!buffer.Wraps())
    {
        // The offset is 64-bit, so the sum does not wrap around as a 32-bit one could.
        if (offset + size > bufferSize)
            return false;
        std::memcpy(out, buffer.m_pData + offset, size);
        return true;
    }
    for (uint32_t done = 0; done < size;)
    {
        // Each pass copies up to the end of the buffer, then starts again at 0. In a 10-byte
        // buffer with offset 8 and size 5, the first pass copies 2 bytes and the second 3. A size
        // larger than the buffer repeats its contents.
        const auto n = static_cast<uint32_t>(std::min<int64_t>(size - done, bufferSize - offset));
        std::memcpy(out + done, buffer.m_pData + offset, n);
        done += n;
        offset = 0;
    }
    return true;
}

// vertex_create_buffer_from_buffer(_ext): the bytes become a finished
// buffer of the format.
void CreateFromBuffer(RValue& r, int argc, RValue* a, bool ext)
{
    const char* prefix = ext ? "vertex_create_buffer_from_buffer_ext:" : "vertex_create_buffer_from_buffer:";
    Result(r, -1);
    // The plain form takes source and format. The ext form adds a byte offset at argument 2 and a
    // vertex count at argument 3.
    if (argc != (ext ? 4 : 2))
        return ReportError("%s Illegal argument count", prefix);
    const IBuffer* source = BufferManager_Get(Arg_GetInt32(a, 0));
    if (!source)
        return ReportError("%s specified buffer doesn't exists", prefix);
    VertexFormat* format = VertexFormat_Find(static_cast<uint32_t>(Arg_GetInt32(a, 1)));
    if (!format)
        return ReportError("%s specified vertex format doesn't exist", prefix);
    const int64_t count = ext ? Arg_GetInt64(a, 3) : 0;
    // The ext size follows from the count, so 10 vertices of a 24-byte stride need 240 bytes. The
    // plain form takes the source's used bytes, not its whole size.
    const int64_t bytes = ext ? count * format->stride : source->m_usedSize;
    if (bytes < 0 || bytes > kVertexBufferMaxSize || count < 0)
        return ReportError("%s could not create vertex buffer", prefix);
    const auto size = static_cast<uint32_t>(bytes);
    // The ext buffer is made exactly as large as its data, while the plain one has at least the
    // minimum size. Either way the destination holds size bytes, which the copy below depends on.
    const int32_t index = VertexBuffer_Create(ext ? size : std::max(size, kVertexBufferMinSize));
    VertexBufferRecord* vb = VertexBuffer_Get(index);
    // The comma expression turns the plain memcpy into a true, so both forms yield one success
    // flag. Creation failure is caught by the null tests ahead of the copy.
    const bool copied = vb && vb->data &&
                        (ext ? CopyBlock(*source, Arg_GetInt64(a, 2), size, vb->data)
                             : (std::memcpy(vb->data, source->m_pData, size), true));
    if (!copied)
    {
        // The new buffer is deleted before the error, so a failed copy does not leave an unused
        // entry behind. The result is still the -1 set at the start.
        VertexBuffer_Delete(index);
        return ReportError("%s could not create vertex buffer", prefix);
    }
    // Storing the format marks the buffer as finished, in the sense that Drawable and the freeze
    // builtins test formatId for -1.
    vb->formatId = format->id;
    vb->length = size;
    // The plain count rounds down and a zero stride gives 0. With 100 bytes and a stride of 24
    // that is 4 vertices, though length still covers all 100 bytes.
    vb->vertexCount = ext ? static_cast<int32_t>(count) : (format->stride ? size / format->stride : 0);
    vb->elementsPerVertex = static_cast<uint32_t>(format->elementCount);
    Result(r, index);
}

// These wrappers give the two forms the plain builtin signature that the rows need.
BUILTIN(F_VertexCreateBufferFromBuffer) { CreateFromBuffer(r, argc, a, false); }
BUILTIN(F_VertexCreateBufferFromBufferExt) { CreateFromBuffer(r, argc, a, true); }

BUILTIN(F_VertexDeleteBuffer)
{
    Result(r, -1);
    // The result is -1 whether or not the delete succeeds, so a script can tell failure just by
    // the error.
    if (argc != 1)
        return ReportError("vertex_delete_buffer: Illegal argument count");
    if (!VertexBuffer_Delete(Arg_GetInt32(a, 0)))
        ReportError("vertex_delete_buffer: Invalid vertex buffer specified");
}

// A buffer that may be built on: valid and not frozen.
VertexBufferRecord* Buildable(int32_t index)
{
    VertexBufferRecord* vb = VertexBuffer_Get(index);
    // Frozen buffers are treated like missing ones, so callers report both with the same illegal
    // buffer text.
    return vb && !vb->frozen ? vb : nullptr;
}

BUILTIN(F_VertexBegin)
{
    (void)r, (void)argc;
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("Illegal vertex buffer specified");
    VertexFormat* format = VertexFormat_Find(static_cast<uint32_t>(Arg_GetInt32(a, 1)));
    if (!format)
        return ReportError("Illegal vertex format specified");
    // Both arguments are resolved before this call, so a bad format leaves the buffer's state
    // untouched.
    VertexBuffer_Begin(*vb, *format);
}

BUILTIN(F_VertexEnd)
{
    (void)r, (void)argc;
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("Illegal vertex buffer specified.");
    // A nonzero mask means the validating writers have filled only some elements of the current
    // vertex. The fast writers do not touch this mask; they count in elementCounter.
    if (vb->writtenMask != 0)
        return ReportError("Must finish writing vertex before end.");
    VertexBuffer_End(*vb);
}

// The format of the buffer being built, or null after the builder's error.
const VertexFormat* BuildingFormat(const VertexBufferRecord& vb)
{
    const VertexFormat* format = VertexFormat_Find(static_cast<uint32_t>(vb.buildingFormatId));
    if (!format)
        ReportError("VERTEX BUILDER: vertex format invalid\n\n");
    return format;
}

// The buffer a validating writer writes to and its format, or null after
// its error; makes room for a vertex at the start of one.
VertexBufferRecord* BeginWrite(RValue& r, int argc, int expected, RValue* a, const VertexFormat*& format)
{
    // Every validating writer returns 0 to the script, set here before anything can fail. The
    // expected count includes the buffer index.
    Result(r, 0);
    if (argc != expected)
        return ReportError("VERTEX BUILDER: Illegal argument count"), nullptr;
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("VERTEX BUILDER: Illegal vertex buffer specified."), nullptr;
    // A building format of -1 means no vertex_begin is in force.
    if (vb->buildingFormatId == -1)
        return ReportError("VERTEX BUILDER: Must use vertex_begin() before writing to buffer"), nullptr;
    format = BuildingFormat(*vb);
    if (!format)
        return nullptr;
    // Room for a full stride is reserved just at the first element. Length does not move until the
    // vertex is complete, so the remaining elements fit in the same reservation.
    if (vb->writtenMask == 0)
        VertexBuffer_Reserve(*vb, format->stride);
    // The null test covers a buffer left without storage. Callers may use format only when the
    // returned pointer is not null.
    return vb->data ? vb : nullptr;
}

// Marks the element written and returns its slot in the current vertex;
// completes the vertex when this was its last element.
uint8_t* TakeElement(VertexBufferRecord& vb, const VertexFormat& format, const VertexElement& element)
{
    // The slot has to be computed before length moves on, since it belongs to the vertex being
    // finished. With a stride of 12, length 24 and a last element at offset 8, the slot is byte 32
    // and length then becomes 36. The caller stores its data after this returns, so the vertex is
    // counted slightly before its bytes are in place.
    vb.writtenMask |= element.bit;
    uint8_t* slot = vb.data + vb.length + element.offset;
    if (vb.writtenMask == format.allElementsMask)
    {
        vb.writtenMask = 0;
        vb.vertexCount += 1;
        vb.length += format.stride;
    }
    return slot;
}

// The slot of the first unwritten element of the type (and of the usage
// unless it is 0), or null after the builder's error.
uint8_t* FindElement(VertexBufferRecord& vb, const VertexFormat& format, int32_t usage, int32_t type,
                     const char* name)
{
    // Remembers that a matching element existed but was taken, which decides between the two
    // errors at the end.
    bool passedOver = false;
    for (int32_t i = 0; i < format.elementCount; ++i)
    {
        const VertexElement& e = format.elements[i];
        if (e.type != type || (usage != 0 && e.usage != usage))
            continue;
        // Skipping taken elements lets a format hold several alike: with two texture coordinates,
        // the first vertex_texcoord fills the first and the second call fills the second.
        if (vb.writtenMask & e.bit)
        {
            passedOver = true;
            continue;
        }
        // Checks the bits below this element's, which belong to elements declared earlier. An
        // unwritten one brings a warning, once per missing element, but the write still goes to
        // the right offset. Writers without a usage skip this check.
        if (usage != 0)
            for (uint32_t bit = 1; bit < e.bit; bit <<= 1)
                if (!(vb.writtenMask & bit))
                    g_pMainConsole->Output("warning - %s - vertex buffer is being filled out of order, should be "
                                           "filled in same order as format declaration\n",
                                           name);
        return TakeElement(vb, format, e);
    }
    if (passedOver)
        ReportError("VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    else
        ReportError("VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    return nullptr;
}

// Argument first + i goes to byte 4 * i. The copy through memcpy avoids assuming that the slot is
// aligned for a float.
void StoreFloats(uint8_t* slot, const RValue* a, int first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const float f = Arg_GetFloat(a, first + i);
        std::memcpy(slot + 4 * i, &f, 4);
    }
}

void StoreU32(uint8_t* slot, uint32_t value)
{
    std::memcpy(slot, &value, 4);
}

// Shared by the validating and fast colour writers: the colour is argument 1 and the alpha
// argument 2, which is reduced to a byte before being merged in.
uint32_t ColourArg(const RValue* a)
{
    return Colour_CombineAlpha(Arg_GetUInt32(a, 1), Colour_AlphaToByte(Arg_GetReal(a, 2)));
}

void StoreUByte4(uint8_t* slot, const RValue* a)
{
    // The cast keeps the low eight bits, so 256 is stored as 0 and -1 as 255.
    for (int i = 0; i < 4; ++i)
        slot[i] = static_cast<uint8_t>(Arg_GetInt64(a, 1 + i));
}

// A validating writer of floats: usage 0 means any usage.
template <int32_t Usage, int32_t Type>
void WriteFloats(RValue& r, int argc, RValue* a, const char* name)
{
    const VertexFormat* format = nullptr;
    // Type doubles as the number of floats, so VET_FLOAT3 expects four arguments: the buffer and
    // three numbers. This depends on the float types having the values 1 to 4.
    VertexBufferRecord* vb = BeginWrite(r, argc, 1 + Type, a, format);
    // When BeginWrite fails the slot is null as well, so format is not dereferenced and nothing is
    // stored.
    if (uint8_t* slot = vb ? FindElement(*vb, *format, Usage, Type, name) : nullptr)
        StoreFloats(slot, a, 1, Type);
}

BUILTIN(F_VertexPosition) { WriteFloats<VEU_POSITION, VET_FLOAT2>(r, argc, a, "vertex_position"); }
BUILTIN(F_VertexPosition3D) { WriteFloats<VEU_POSITION, VET_FLOAT3>(r, argc, a, "vertex_position_3d"); }
BUILTIN(F_VertexTexcoord) { WriteFloats<VEU_TEXCOORD, VET_FLOAT2>(r, argc, a, "vertex_texcoord"); }
BUILTIN(F_VertexNormal) { WriteFloats<VEU_NORMAL, VET_FLOAT3>(r, argc, a, "vertex_normal"); }
// The generic float writers match on type alone, so vertex_float2 can also fill a position or
// texture coordinate of two floats, whichever comes first unwritten.
BUILTIN(F_VertexFloat1) { WriteFloats<0, VET_FLOAT1>(r, argc, a, "vertex_float1"); }
BUILTIN(F_VertexFloat2) { WriteFloats<0, VET_FLOAT2>(r, argc, a, "vertex_float2"); }
BUILTIN(F_VertexFloat3) { WriteFloats<0, VET_FLOAT3>(r, argc, a, "vertex_float3"); }
BUILTIN(F_VertexFloat4) { WriteFloats<0, VET_FLOAT4>(r, argc, a, "vertex_float4"); }

BUILTIN(F_VertexColour)
{
    const VertexFormat* format = nullptr;
    VertexBufferRecord* vb = BeginWrite(r, argc, 3, a, format);
    if (uint8_t* slot = vb ? FindElement(*vb, *format, VEU_COLOUR, VET_COLOUR, "vertex_colour") : nullptr)
        StoreU32(slot, ColourArg(a));
}

BUILTIN(F_VertexARGB)
{
    const VertexFormat* format = nullptr;
    VertexBufferRecord* vb = BeginWrite(r, argc, 2, a, format);
    // Fills the same kind of element as vertex_colour, but stores the 32-bit value as given, with
    // no separate alpha argument.
    if (uint8_t* slot = vb ? FindElement(*vb, *format, VEU_COLOUR, VET_COLOUR, "vertex_argb") : nullptr)
        StoreU32(slot, Arg_GetUInt32(a, 1));
}

BUILTIN(F_VertexUByte4)
{
    const VertexFormat* format = nullptr;
    VertexBufferRecord* vb = BeginWrite(r, argc, 5, a, format);
    // Usage 0 accepts any element of four bytes, whatever it was declared for.
    if (uint8_t* slot = vb ? FindElement(*vb, *format, 0, VET_UBYTE4, "vertex_ubyte4") : nullptr)
        StoreUByte4(slot, a);
}

// ---- fast writers ----

// The append slot for bytes more, or null when the buffer is not being
// built. Room is kept for a whole vertex so a format-order caller grows
// once per vertex, and for the bytes themselves whatever the caller does.
uint8_t* FastSlot(RValue& r, RValue* a, uint32_t bytes)
{
    Result(r, 0);
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    // The argument count is not checked in the fast form. A missing buffer, a frozen one and one
    // without vertex_begin share a single error.
    if (!vb || vb->buildingFormatId == -1)
        return ReportError("VERTEX BUILDER: Illegal vertex buffer specified."), nullptr;
    const VertexFormat* format = BuildingFormat(*vb);
    if (!format)
        return nullptr;
    // The larger of the two sizes is reserved: with a stride of 12, a four-float write still asks
    // for its 16 bytes.
    VertexBuffer_Reserve(*vb, std::max(format->stride, bytes));
    // The capacity is tested again after the reserve, so a buffer that did not grow gets no write.
    // Length and the counters have not moved at that point.
    if (vb->capacity < vb->length + bytes)
        return nullptr;
    uint8_t* slot = vb->data + vb->length;
    // Length advances by element here, not by whole vertex as in TakeElement, so the order of
    // calls alone decides where data lands.
    vb->length += bytes;
    // Vertices are counted by calls, not bytes. With a format of two elements, every second write
    // completes a vertex and resets the counter.
    if (++vb->elementCounter >= vb->elementsPerVertex)
    {
        vb->vertexCount += 1;
        vb->elementCounter = 0;
    }
    return slot;
}

// Count gives both the bytes to append, four per float, and the number of arguments to read after
// the buffer index. Names that differ just in usage can share one instance, as usage plays no part
// here.
template <int Count>
void FastFloats(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    if (uint8_t* slot = FastSlot(r, a, 4 * Count))
        StoreFloats(slot, a, 1, Count);
}

BUILTIN(F_FastColour)
{
    (void)argc;
    if (uint8_t* slot = FastSlot(r, a, 4))
        StoreU32(slot, ColourArg(a));
}

BUILTIN(F_FastARGB)
{
    (void)argc;
    if (uint8_t* slot = FastSlot(r, a, 4))
        StoreU32(slot, Arg_GetUInt32(a, 1));
}

BUILTIN(F_FastUByte4)
{
    (void)argc;
    if (uint8_t* slot = FastSlot(r, a, 4))
        StoreUByte4(slot, a);
}

// ---- freeze, submit, queries ----

BUILTIN(F_VertexFreeze)
{
    Result(r, -1);
    if (argc != 1)
        return ReportError("vertex_freeze: Illegal argument count");
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("vertex_freeze: Illegal vertex buffer specified.");
    // Freezing is refused while a build is open. A buffer frozen earlier was already turned away
    // by Buildable.
    if (vb->buildingFormatId != -1)
        return ReportError("vertex_freeze: must end the vertex builder first");
    // A buffer that has no format yet is not reported; the script just sees the -1 from above. A
    // result of 0 means the freeze succeeded.
    if (vb->formatId != -1 && VertexBuffer_Freeze(*vb))
        Result(r, 0);
}

// Makes the same state checks as vertex_freeze but reports nothing, so failure shows only as -1.
// The argument count is not checked.
BUILTIN(F_VertexFreezeFast)
{
    (void)argc;
    Result(r, -1);
    VertexBufferRecord* vb = Buildable(Arg_GetInt32(a, 0));
    if (vb && vb->buildingFormatId == -1 && vb->formatId != -1 && VertexBuffer_Freeze(*vb))
        Result(r, 0);
}

// The submit steps both forms share: the primitive type must suit the
// buffer (no fan from a frozen buffer, whose vertices are on the device).
void Submit(VertexBufferRecord& vb, RValue* a)
{
    const int32_t primitive = Arg_GetInt32(a, 1);
    // The range test relies on the primitive values being ordered from point list to triangle fan,
    // with the strip just before the fan. Frozen buffers stop at the strip.
    if (primitive < PRIM_POINTLIST || primitive > (vb.frozen ? PRIM_TRIANGLESTRIP : PRIM_TRIANGLEFAN))
        return ReportError("vertex_submit: Primitive type error.");
    VertexBuffer_Draw(vb, primitive, TextureArg_Texture(a, 2));
}

// A buffer that can be drawn: ended and not being built again.
VertexBufferRecord* Drawable(RValue* a)
{
    // Having a format is not enough: a buffer begun again after an earlier vertex_end is refused
    // until it is ended once more.
    VertexBufferRecord* vb = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("vertex_submit: Illegal vertex buffer specified."), nullptr;
    if (vb->formatId == -1 || vb->buildingFormatId != -1)
        return ReportError("vertex_submit: Must finish with vertex_end() before submitting."), nullptr;
    return vb;
}

BUILTIN(F_VertexSubmit)
{
    // The result stays -1 even after a successful draw.
    Result(r, -1);
    if (argc != 3)
        return ReportError("vertex_submit: Illegal argument count");
    if (VertexBufferRecord* vb = Drawable(a))
        Submit(*vb, a);
}

// Differs from vertex_submit in leaving out the argument count check; the buffer and primitive
// checks remain.
BUILTIN(F_VertexSubmitFast)
{
    (void)argc;
    Result(r, -1);
    if (VertexBufferRecord* vb = Drawable(a))
        Submit(*vb, a);
}

BUILTIN(F_VertexGetNumber)
{
    Result(r, 0);
    if (argc != 1)
        return ReportError("vertex_get_number: Illegal argument count");
    const VertexBufferRecord* vb = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (!vb)
        return ReportError("vertex_get_number: specified vertex buffer doesn't exists");
    // Counts completed vertices, so one that is partly written is not included.
    Result(r, vb->vertexCount);
}

BUILTIN(F_VertexGetBufferSize)
{
    (void)argc;
    const VertexBufferRecord* vb = VertexBuffer_Get(Arg_GetInt32(a, 0));
    // This is the allocated capacity in bytes, not the bytes written so far.
    Result(r, vb ? static_cast<double>(vb->capacity) : -1.0);
    if (!vb)
        ReportError("Vertex Buffer index is out of range");
}

const VertexRow kFormatRows[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0},
    {"vertex_format_delete", F_VertexFormatDelete, 1},
    {"vertex_format_end", F_VertexFormatEnd, 0},
    {"vertex_format_add_position", F_VertexFormatAddPosition, 0},
    {"vertex_format_add_position_3d", F_VertexFormatAddPosition3D, 0},
    {"vertex_format_add_colour", F_VertexFormatAddColour, 0},
    {"vertex_format_add_color", F_VertexFormatAddColour, 0},
    {"vertex_format_add_normal", F_VertexFormatAddNormal, 0},
    {"vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0},
    {"vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0},
    {"vertex_format_add_custom", F_VertexFormatAddCustom, 2},
};

// The writers, submit and freeze start out here in their validating form; VertexBuilders_Select
// can replace them by name later. The colour and color spellings need a row each.
const VertexRow kBufferRows[] = {
    {"vertex_create_buffer", F_VertexCreateBuffer, 0},
    {"vertex_create_buffer_ext", F_VertexCreateBufferExt, 1},
    {"vertex_delete_buffer", F_VertexDeleteBuffer, 1},
    {"vertex_begin", F_VertexBegin, 2},
    {"vertex_end", F_VertexEnd, 1},
    {"vertex_position", F_VertexPosition, 3},
    {"vertex_position_3d", F_VertexPosition3D, 4},
    {"vertex_colour", F_VertexColour, 3},
    {"vertex_color", F_VertexColour, 3},
    {"vertex_argb", F_VertexARGB, 2},
    {"vertex_texcoord", F_VertexTexcoord, 3},
    {"vertex_normal", F_VertexNormal, 4},
    {"vertex_float1", F_VertexFloat1, 2},
    {"vertex_float2", F_VertexFloat2, 3},
    {"vertex_float3", F_VertexFloat3, 4},
    {"vertex_float4", F_VertexFloat4, 5},
    {"vertex_ubyte4", F_VertexUByte4, 5},
    {"vertex_submit", F_VertexSubmit, 3},
    {"vertex_freeze", F_VertexFreeze, 1},
    {"vertex_get_number", F_VertexGetNumber, 1},
    {"vertex_get_buffer_size", F_VertexGetBufferSize, 1},
    {"vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2},
    {"vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4},
};

// Both forms are kept side by side so that the selection can go either way, including back to the
// validating one.
struct WriterPair
{
    const char* name;
    TSLBuiltinFunction validating;
    TSLBuiltinFunction fast;
};

// Release mode swaps each builtin for its fast form.
const WriterPair kWriterPairs[] = {
    {"vertex_position", F_VertexPosition, FastFloats<2>},
    {"vertex_texcoord", F_VertexTexcoord, FastFloats<2>},
    {"vertex_float2", F_VertexFloat2, FastFloats<2>},
    {"vertex_position_3d", F_VertexPosition3D, FastFloats<3>},
    {"vertex_float3", F_VertexFloat3, FastFloats<3>},
    {"vertex_normal", F_VertexNormal, FastFloats<3>},
    {"vertex_colour", F_VertexColour, F_FastColour},
    {"vertex_color", F_VertexColour, F_FastColour},
    {"vertex_argb", F_VertexARGB, F_FastARGB},
    {"vertex_float1", F_VertexFloat1, FastFloats<1>},
    {"vertex_float4", F_VertexFloat4, FastFloats<4>},
    {"vertex_ubyte4", F_VertexUByte4, F_FastUByte4},
    {"vertex_submit", F_VertexSubmit, F_VertexSubmitFast},
    {"vertex_freeze", F_VertexFreeze, F_VertexFreezeFast},
};
} // namespace

// The row count comes from the array itself, so a builtin is added by adding its row.
void Builtins_RegisterVertexFormats()
{
    Function_AddRows(kFormatRows, static_cast<int32_t>(std::size(kFormatRows)), 1);
}

void Builtins_RegisterVertexBuffers()
{
    Function_AddRows(kBufferRows, static_cast<int32_t>(std::size(kBufferRows)), 1);
}

// Replacement goes by name, so a script name missing from kWriterPairs keeps the function its row
// registered. The two forms track a partial vertex separately, in writtenMask and elementCounter,
// so the switch belongs between whole vertices and not in the middle of one.
void VertexBuilders_Select(bool withChecks)
{
    for (const WriterPair& pair : kWriterPairs)
        Function_Replace(pair.name, withChecks ? pair.validating : pair.fast);
}
