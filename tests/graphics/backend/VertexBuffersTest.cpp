/*
 * Calls the vertex-format and vertex-buffer builtins by name and checks the records, error texts
 * and pixels that result. The usual path builds a format between begin and end, writes vertices
 * between vertex_begin and vertex_end, then submits the buffer, sometimes frozen. A buffer refers
 * to its format by id, so deleting the format shows up in later calls. The format being built and
 * the choice between checking and fast writers are global, so tests close or restore them before
 * they end.
 */
#include "graphics/backend/Builtins_GpuGroups.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/VertexBufferTable.h"
#include "graphics/backend/VertexBuilders_Select.h"
#include "graphics/backend/VertexFormat.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "tests/graphics/backend/BuiltinGroupFixture.h"
#include "tests/library/LibraryTestSupport.h"

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// The vertex-format and vertex-buffer builtins in an emptied table, drawing
// into a 32 x 32 target.
class VertexBuffersTest : public BuiltinGroupFixture<Builtins_RegisterVertexFormats, Builtins_RegisterVertexBuffers>
{
protected:
    // Buffers go first, then the formats, then the fixture beneath, so that nothing made by one
    // test is left for the next. A test that deletes a buffer itself must also take it out of the
    // list.
    void TearDown() override
    {
        for (int32_t index : buffers)
            VertexBuffer_Delete(index);
        VertexFormat_FreeAll();
        BuiltinGroupFixture::TearDown();
    }

    // A format of the named elements ("vertex_format_add_" + each).
    int32_t Format(std::initializer_list<const char*> elements)
    {
        // Only one format can be under construction, so these calls must not mix with those of
        // another. Elements are laid out in the order listed, and an empty list gives a format
        // with no elements.
        CallBuiltin("vertex_format_begin", {});
        for (const char* e : elements)
            CallBuiltin((std::string("vertex_format_add_") + e).c_str(), {});
        return int32_t(CallReal("vertex_format_end", {}));
    }
    // Notes each new buffer for TearDown. A negative size selects the call without a size, which
    // gives 32768 bytes; other sizes go to the _ext call, which raises small ones to 256.
    int32_t Buffer(double size = -1)
    {
        const int32_t index = int32_t(size < 0 ? CallReal("vertex_create_buffer", {})
                                               : CallReal("vertex_create_buffer_ext", {Num(size)}));
        buffers.push_back(index);
        return index;
    }
    // Position, colour: the quad over the whole target as a triangle list.
    void WriteQuad(int32_t vb, uint32_t colour)
    {
        // The two triangles meet along the diagonal from top right to bottom left. The caller must
        // have begun the buffer with a format of position, then colour, as the writes follow that
        // order. Alpha 1 makes the colour opaque: 0x00FF00 is stored as 0xFF00FF00.
        const float size = float(kSize);
        const float corners[6][2] = {{0, 0}, {size, 0}, {0, size}, {size, 0}, {size, size}, {0, size}};
        for (const auto& c : corners)
        {
            CallBuiltin("vertex_position", {Num(vb), Num(c[0]), Num(c[1])});
            CallBuiltin("vertex_colour", {Num(vb), Num(colour), Num(1)});
        }
    }

    std::vector<int32_t> buffers;
};

std::string Error(std::function<void()> f)
{
    return ReportedError(f);
}

TEST_F(VertexBuffersTest, FormatsHaveTheirOffsetsStridesAndMasks)
{
    // Position is two floats, colour four bytes and texture corner two floats: offsets 0, 8 and
    // 12, stride 8 + 4 + 8 = 20. allElementsMask has one bit for each element, 1 | 2 | 4 = 7,
    // while usageMask has bit 1 << usage, here for usages 1, 2 and 4.
    const int32_t id = Format({"position", "colour", "texcoord"});
    EXPECT_EQ(uint32_t(id) & kVertexFormatCustomBit, kVertexFormatCustomBit);
    const VertexFormat* f = VertexFormat_Find(uint32_t(id));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->stride, 20u);
    EXPECT_EQ(f->elements[1].offset, 8u);
    EXPECT_EQ(f->elements[2].offset, 12u);
    EXPECT_EQ(f->allElementsMask, 7u);
    EXPECT_EQ(f->usageMask, 2u | 4u | 16u);
    EXPECT_NE(f->inputElements, nullptr);
    EXPECT_EQ(Format({}), id + 1) << "ids count up";

    CallBuiltin("vertex_format_begin", {});
    // Type 2 is two floats, hence the stride of 8; the usage passed as 5 is stored as 4.
    CallBuiltin("vertex_format_add_custom", {Num(2), Num(5)});
    const VertexFormat* custom = VertexFormat_Find(uint32_t(CallReal("vertex_format_end", {})));
    EXPECT_EQ(custom->elements[0].usage, 4) << "blend weights travel as texture coordinates";
    EXPECT_EQ(custom->stride, 8u);

    // A format holds at most 32 elements, so one more is refused. That error leaves the format
    // open, which is why begin fails next and why end has to run before the checks of calls made
    // with no open format.
    CallBuiltin("vertex_format_begin", {});
    for (int i = 0; i < 32; ++i)
        CallBuiltin("vertex_format_add_normal", {});
    EXPECT_EQ(Error([] { CallBuiltin("vertex_format_add_texcoord", {}); }),
              "vertex_format_add_textcoord(): Too many elements");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_format_begin", {}); }),
              "vertex_format_begin(): Can't start a new format, still creating another one.");
    CallBuiltin("vertex_format_end", {});
    EXPECT_EQ(Error([] { CallBuiltin("vertex_format_add_custom", {Num(1), Num(1)}); }),
              "vertex_format_add_custom(): haven't started a new format.");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_format_end", {}); }),
              "vertex_format_end(): Can't end format, you haven't started one yet.");
    // No format is open here either, yet the message is about the types: they are checked first.
    EXPECT_EQ(Error([] { CallBuiltin("vertex_format_add_custom", {Num(7), Num(1)}); }),
              "vertex_format_add_custom(): illegal types");

    // Deleting one format leaves the others under their own ids.
    CallBuiltin("vertex_format_delete", {Num(id)});
    EXPECT_EQ(VertexFormat_Find(uint32_t(id)), nullptr);
    EXPECT_NE(VertexFormat_Find(uint32_t(id + 1)), nullptr);
}

TEST_F(VertexBuffersTest, ValidatingWritersFillByFormatAndRefuseBadWrites)
{
    const int32_t format = Format({"position", "colour", "texcoord"});
    const int32_t vb = Buffer();
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_position", {Num(vb), Num(1), Num(2)}); }),
              "VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    CallBuiltin("vertex_begin", {Num(vb), Num(format)});
    // The colour comes first although the format starts with the position. The write is accepted
    // with a warning and goes to the colour's own offset, 8.
    CallBuiltin("vertex_colour", {Num(vb), Num(0x0000FF), Num(0.5)});
    EXPECT_EQ(console.text, "warning - vertex_colour - vertex buffer is being filled out of order, should be filled in "
                            "same order as format declaration\n");
    // Three calls fail without spoiling the vertex under way: a second colour through another
    // writer, an element the format lacks, and an end with two elements still missing. The writes
    // after them complete the same vertex.
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_argb", {Num(vb), Num(1)}); }),
              "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_normal", {Num(vb), Num(1), Num(2), Num(3)}); }),
              "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_end", {Num(vb)}); }), "Must finish writing vertex before end.");
    CallBuiltin("vertex_position", {Num(vb), Num(1.5), Num(2.5)});
    CallBuiltin("vertex_texcoord", {Num(vb), Num(0.25), Num(0.75)});
    // A vertex counts once its last element is written, before vertex_end.
    EXPECT_EQ(CallReal("vertex_get_number", {Num(vb)}), 1.0);
    CallBuiltin("vertex_end", {Num(vb)});

    const VertexBufferRecord* record = VertexBuffer_Get(vb);
    // Matches the format's 20 bytes with no padding, so the stored vertex can be copied straight
    // into it.
    struct
    {
        float x, y;
        uint32_t colour;
        float u, v;
    } vertex;
    static_assert(sizeof vertex == 20);
    std::memcpy(&vertex, record->data, sizeof vertex);
    EXPECT_EQ(vertex.x, 1.5f);
    // Alpha 0.5 * 255 = 127.5 is cut to 127, which is 0x7F.
    EXPECT_EQ(vertex.colour, 0x7F0000FFu);
    EXPECT_EQ(vertex.v, 0.75f);
    EXPECT_EQ(record->length, 20u);

    EXPECT_EQ(Error([] { CallBuiltin("vertex_begin", {Num(9999), Num(0)}); }), "Illegal vertex buffer specified");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_begin", {Num(vb), Num(12345)}); }), "Illegal vertex format specified");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_get_number", {Num(-1)}); }),
              "vertex_get_number: specified vertex buffer doesn't exists");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_delete_buffer", {Num(77)}); }),
              "vertex_delete_buffer: Invalid vertex buffer specified");
}

TEST_F(VertexBuffersTest, BuffersGrowByHalfPlusAVertexAndReuseTheLowestSlot)
{
    const int32_t format = Format({"position", "colour", "texcoord"});
    // The 10 bytes asked for are raised to the minimum of 256.
    const int32_t vb = Buffer(10);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Num(vb)}), 256.0);
    CallBuiltin("vertex_begin", {Num(vb), Num(format)});
    // Records the capacity only when it changes. A full buffer grows by half its capacity, rounded
    // down, plus one stride of 20: 256 + 128 + 20 = 404, and 959 + 479 + 20 = 1458. The 100
    // vertices take 2000 bytes, so 2207 is the last step.
    std::vector<double> capacities;
    for (int i = 0; i < 100; ++i)
    {
        CallBuiltin("vertex_position", {Num(vb), Num(i), Num(0)});
        CallBuiltin("vertex_argb", {Num(vb), Num(0xFFFFFFFF)});
        CallBuiltin("vertex_texcoord", {Num(vb), Num(0), Num(0)});
        const double capacity = CallReal("vertex_get_buffer_size", {Num(vb)});
        if (capacities.empty() || capacities.back() != capacity)
            capacities.push_back(capacity);
    }
    EXPECT_EQ(capacities, (std::vector<double>{256, 404, 626, 959, 1458, 2207}));

    const int32_t second = Buffer();
    CallBuiltin("vertex_delete_buffer", {Num(vb)});
    // This index is already deleted and about to be given out again. Left in the list, it would
    // stand there twice and be deleted twice by TearDown.
    buffers.erase(buffers.begin());
    EXPECT_EQ(Buffer(), vb) << "the lowest free slot first";
    EXPECT_NE(second, vb);
    EXPECT_EQ(Error([] { CallBuiltin("vertex_get_buffer_size", {Num(500)}); }), "Vertex Buffer index is out of range");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_create_buffer_ext", {Num(4e9)}); }),
              "vertex_create_buffer_ext: size 4000000000 is too large");
}

TEST_F(VertexBuffersTest, ATriangleListIsDrawnFromTheBufferAndFromItsFrozenCopy)
{
    const int32_t format = Format({"position", "colour"});
    const int32_t vb = Buffer();
    CallBuiltin("vertex_begin", {Num(vb), Num(format)});
    WriteQuad(vb, 0x00FF00);
    CallBuiltin("vertex_end", {Num(vb)});
    // Texture -1 means untextured, so the pixel is the vertex colour.
    EXPECT_EQ(CallReal("vertex_submit", {Num(vb), Num(PRIM_TRIANGLELIST), Num(-1)}), -1.0);
    EXPECT_EQ(Pixel(ReadTarget(), 3, 29), 0xFF00FF00u);

    // Freezing leaves no copy in the record's memory, while capacity and vertex count stay
    // readable. The target is cleared before the next submit, so the green then comes from the
    // frozen copy.
    EXPECT_EQ(CallReal("vertex_freeze", {Num(vb)}), 0.0);
    EXPECT_EQ(VertexBuffer_Get(vb)->data, nullptr);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Num(vb)}), 32768.0) << "the capacity is kept";
    EXPECT_EQ(CallReal("vertex_get_number", {Num(vb)}), 6.0);
    GR_Draw_Clear(0xFF000000);
    CallBuiltin("vertex_submit", {Num(vb), Num(PRIM_TRIANGLELIST), Num(-1)});
    EXPECT_EQ(Pixel(ReadTarget(), 30, 1), 0xFF00FF00u);

    // A frozen buffer takes no fan and can be neither begun nor frozen again. With the checking
    // set selected, the second freeze is an error.
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(vb), Num(PRIM_TRIANGLEFAN), Num(-1)}); }),
              "vertex_submit: Primitive type error.");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_begin", {Num(vb), Num(format)}); }), "Illegal vertex buffer specified");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_freeze", {Num(vb)}); }),
              "vertex_freeze: Illegal vertex buffer specified.");
    // Without a vertex_end a buffer can't be submitted. Freezing it raises no error but returns -1
    // and leaves it unfrozen.
    const int32_t never = Buffer();
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(never), Num(4), Num(-1)}); }),
              "vertex_submit: Must finish with vertex_end() before submitting.");
    EXPECT_EQ(CallReal("vertex_freeze", {Num(never)}), -1.0) << "nothing ended to freeze";
    EXPECT_EQ(VertexBuffer_Get(never)->frozen, 0);
}

// The texture is a page index, or a live page entry as a pointer value (what
// sprite_get_texture gives); anything else, an entry no asset holds too,
// draws untextured.
TEST_F(VertexBuffersTest, SubmitTakesATexturePageOrAPageEntry)
{
    // Every texel is the same opaque green, read back as 0xFF00FF00, so the result doesn't depend
    // on which one is sampled.
    const uint8_t green[2 * 2 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const int page = Texture_CreateFromPixels(2, 2, green, sizeof green);
    ASSERT_GE(page, 0);
    TexturePageEntry entry{};
    entry.tp = int16_t(page);
    // The copy has the same contents at another address and is not registered. It must draw white
    // although it names the same page, which shows that entries are recognised by address and not
    // by content.
    const TexturePageEntry unheld = entry;
    TexturePageEntry_Register(&entry);
    const int32_t format = Format({"position", "colour", "texcoord"});
    const int32_t vb = Buffer();
    CallBuiltin("vertex_begin", {Num(vb), Num(format)});
    const float size = float(kSize);
    const float corners[6][2] = {{0, 0}, {size, 0}, {0, size}, {size, 0}, {size, size}, {0, size}};
    for (const auto& c : corners)
    {
        CallBuiltin("vertex_position", {Num(vb), Num(c[0]), Num(c[1])});
        // White vertices leave the texture's colour unchanged and show as white when no texture is
        // used.
        CallBuiltin("vertex_argb", {Num(vb), Num(0xFFFFFFFF)});
        CallBuiltin("vertex_texcoord", {Num(vb), Num(c[0] / size), Num(c[1] / size)});
    }
    CallBuiltin("vertex_end", {Num(vb)});
    const struct
    {
        TestValue texture;
        uint32_t pixel;
    } cases[] = {{Num(page), 0xFF00FF00u},
                 {Ptr(&entry), 0xFF00FF00u},
                 {Num(-1), 0xFFFFFFFFu},
                 {Num(99999), 0xFFFFFFFFu},
                 {Ptr(&unheld), 0xFFFFFFFFu}};
    for (const auto& c : cases)
    {
        GR_Draw_Clear(0xFF000000);
        CallBuiltin("vertex_submit", {Num(vb), Num(PRIM_TRIANGLELIST), c.texture});
        EXPECT_EQ(Pixel(ReadTarget(), 9, 20), c.pixel) << std::hex << c.pixel;
    }
    // The entry is a local whose address was registered, so it has to be taken out before the
    // function ends.
    TexturePageEntry_Unregister(&entry);
    Texture_Free(page);
}

TEST_F(VertexBuffersTest, SubmitChecksTheFormatItDrawsWith)
{
    // A format without colour can be written but not drawn: the check comes at submit.
    const int32_t positionOnly = Format({"position"});
    const int32_t vb = Buffer();
    CallBuiltin("vertex_begin", {Num(vb), Num(positionOnly)});
    CallBuiltin("vertex_position", {Num(vb), Num(0), Num(0)});
    CallBuiltin("vertex_end", {Num(vb)});
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(vb), Num(1), Num(-1)}); }),
              "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need position "
              "and colour)");
    // The buffer was ended properly, but its format is looked up again by id, so the deletion is
    // noticed at the next submit.
    CallBuiltin("vertex_format_delete", {Num(positionOnly)});
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(vb), Num(1), Num(-1)}); }),
              "vertex_submit: vertex format invalid");
    const int32_t building = Format({"position", "colour"});
    // Beginning again cancels the earlier vertex_end, so the submit is refused until the buffer is
    // ended once more.
    CallBuiltin("vertex_begin", {Num(vb), Num(building)});
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(vb), Num(1), Num(-1)}); }),
              "vertex_submit: Must finish with vertex_end() before submitting.")
        << "a buffer being built again is not drawn with its old format";
    CallBuiltin("vertex_format_delete", {Num(building)});
    // Both sets of writers must notice that the format is gone. The selection is global, so the
    // checking set is put back after the loop.
    for (bool checked : {true, false})
    {
        VertexBuilders_Select(checked);
        EXPECT_EQ(Error([&] { CallBuiltin("vertex_position", {Num(vb), Num(0), Num(0)}); }),
                  "VERTEX BUILDER: vertex format invalid\n\n")
            << "the format went away while the buffer was being built";
    }
    VertexBuilders_Select(true);
}

TEST(VertexBufferPieces, PiecesHoldWholePrimitivesWithinTheBatchLimits)
{
    // A piece holds at most 16384 vertices, cut down to whole primitives: 5461 triangles make
    // 16383. Large vertices meet a byte limit first: 9216 * 64 = 589824, the same as 16384 * 36.
    // Strips and fans give 0, since their primitives share vertices and can't simply be cut apart.
    EXPECT_EQ(VertexBuffer_PieceSize(PRIM_POINTLIST, 16), 16384);
    EXPECT_EQ(VertexBuffer_PieceSize(PRIM_TRIANGLELIST, 36), 16383);
    EXPECT_EQ(VertexBuffer_PieceSize(PRIM_LINELIST, 64), 9216);
    EXPECT_EQ(VertexBuffer_PieceSize(PRIM_LINESTRIP, 16), 0);
    EXPECT_EQ(VertexBuffer_PieceSize(PRIM_TRIANGLEFAN, 16), 0);
}

// Vertices go to the batch in pieces of whole primitives: the points end
// with a piece of their own; the triangles' pieces join one batch.
TEST_F(VertexBuffersTest, LargeSubmissionsSplitIntoWholePrimitives)
{
    struct Case
    {
        std::initializer_list<const char*> format;
        int primitive;
        int lastPiece;
    };
    // The points split into 16384 and 3616, and only the second piece is still in the batch after
    // the submit. The triangles split into 16383 and 3617, which join to 20000. Their vertices
    // take 12 + 4 = 16 and 12 + 12 + 4 + 8 = 36 bytes.
    const Case cases[] = {{{"position_3d", "colour"}, PRIM_POINTLIST, 20000 - 16384},
                          {{"position_3d", "normal", "colour", "texcoord"}, PRIM_TRIANGLELIST, 20000}};
    for (const Case& c : cases)
    {
        const int32_t format = Format(c.format);
        const int32_t vb = Buffer();
        const VertexFormat* f = VertexFormat_Find(uint32_t(format));
        CallBuiltin("vertex_begin", {Num(vb), Num(format)});
        // Writers are picked by element type in declared order, so no warning about order arises.
        // The normal is three floats and takes the same writer as the position.
        for (int i = 0; i < 20000; ++i)
            for (int e = 0; e < f->elementCount; ++e)
                switch (f->elements[e].type)
                {
                case VET_COLOUR: CallBuiltin("vertex_argb", {Num(vb), Num(0xFFFFFFFF)}); break;
                case VET_FLOAT3: CallBuiltin("vertex_float3", {Num(vb), Num(1), Num(1), Num(0)}); break;
                default: CallBuiltin("vertex_float2", {Num(vb), Num(1), Num(1)}); break;
                }
        CallBuiltin("vertex_end", {Num(vb)});
        // Emptying the batch first makes the count below belong to this submit alone.
        Graphics::Flush();
        CallBuiltin("vertex_submit", {Num(vb), Num(c.primitive), Num(-1)});
        EXPECT_EQ(Graphics_BatchCount(), c.lastPiece) << c.primitive;
        Graphics::Flush();
    }
    // The last buffer holds the 20000 vertices of the triangle case. As a strip they are too many
    // for one batch and can't be split, so the submit prints a message and queues nothing.
    const int32_t vb = buffers.back();
    console.text.clear();
    CallBuiltin("vertex_submit", {Num(vb), Num(PRIM_LINESTRIP), Num(-1)});
    EXPECT_EQ(console.text, "vertex_submit()::size exceeds maximum allowable size\n");
    EXPECT_EQ(Graphics_BatchCount(), 0);
}

TEST_F(VertexBuffersTest, ReleaseModeWritersAppendInCallOrderAndRefuseWhatTheyCannotWrite)
{
    const int32_t format = Format({"position", "colour"});
    const int32_t checked = Buffer(), fast = Buffer();
    // The same calls go through the checking writers for one buffer and the fast ones for the
    // other. The fast ones append in call order, so the bytes can match only because the quad is
    // written in the order of the format.
    for (int32_t vb : {checked, fast})
    {
        VertexBuilders_Select(vb == checked);
        CallBuiltin("vertex_begin", {Num(vb), Num(format)});
        WriteQuad(vb, 0xFF0000);
        CallBuiltin("vertex_end", {Num(vb)});
    }
    const VertexBufferRecord* a = VertexBuffer_Get(checked);
    const VertexBufferRecord* b = VertexBuffer_Get(fast);
    // The comparison below reads a->length bytes from both buffers, so the lengths have to agree
    // first.
    ASSERT_EQ(b->length, a->length);
    EXPECT_EQ(b->vertexCount, 6);
    EXPECT_EQ(std::memcmp(a->data, b->data, a->length), 0);

    CallBuiltin("vertex_submit", {Num(fast), Num(PRIM_TRIANGLELIST), Num(-1)});
    EXPECT_EQ(Pixel(ReadTarget(), 16, 16), 0xFFFF0000u);
    // The fast set is still selected from the loop's last round. Its second freeze returns -1,
    // where the checking set reports an error.
    EXPECT_EQ(CallReal("vertex_freeze", {Num(fast)}), 0.0);
    EXPECT_EQ(CallReal("vertex_freeze", {Num(fast)}), -1.0) << "frozen once";
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_submit", {Num(fast), Num(PRIM_TRIANGLEFAN), Num(-1)}); }),
              "vertex_submit: Primitive type error.");
    // A frozen buffer and an index without a buffer are refused with the same message.
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_position", {Num(fast), Num(0), Num(0)}); }),
              "VERTEX BUILDER: Illegal vertex buffer specified.");
    EXPECT_EQ(Error([] { CallBuiltin("vertex_float4", {Num(4444), Num(0), Num(0), Num(0), Num(0)}); }),
              "VERTEX BUILDER: Illegal vertex buffer specified.");
    VertexBuilders_Select(true);
}

TEST_F(VertexBuffersTest, BuffersAreMadeFromByteBuffersWithWrapping)
{
    const int32_t format = Format({"position", "colour"}); // stride 12
    // The 24 bytes make two vertices and are numbered 0 to 23, so each copied byte tells where it
    // came from.
    const int32_t bytes = BufferManager_Create(24, 2 /* wrap */, 1);
    std::vector<uint8_t> data(24);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    BufferManager_WriteBytes(bytes, data.data(), 24);

    // With no range given the whole buffer is taken: 24 / 12 = 2 vertices, in the minimum capacity
    // of 256.
    const int32_t whole = int32_t(CallReal("vertex_create_buffer_from_buffer", {Num(bytes), Num(format)}));
    buffers.push_back(whole);
    EXPECT_EQ(CallReal("vertex_get_number", {Num(whole)}), 2.0);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Num(whole)}), 256.0);

    // Two vertices from byte 18 on need 24 bytes: 18 to 23, then 0 to 17. The wrap falls in the
    // middle of the first vertex.
    const int32_t wrapped =
        int32_t(CallReal("vertex_create_buffer_from_buffer_ext", {Num(bytes), Num(format), Num(18), Num(2)}));
    buffers.push_back(wrapped);
    const VertexBufferRecord* vb = VertexBuffer_Get(wrapped);
    ASSERT_EQ(vb->length, 24u);
    EXPECT_EQ(vb->data[0], 18);
    EXPECT_EQ(vb->data[6], 0) << "continues at the start of the wrapping buffer";
    EXPECT_EQ(vb->data[23], 17);
    EXPECT_EQ(vb->formatId, format);

    // A negative vertex count is refused, and so is a format id that doesn't exist.
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_create_buffer_from_buffer_ext", {Num(bytes), Num(format), Num(0), Num(-3)}); }),
              "vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_create_buffer_from_buffer", {Num(bytes), Num(999)}); }),
              "vertex_create_buffer_from_buffer: specified vertex format doesn't exist");
    // The same range would end at 18 + 24 = 42, past the 24 bytes there are.
    const int32_t growing = BufferManager_Create(24, 1 /* grow */, 1);
    EXPECT_EQ(Error([&] { CallBuiltin("vertex_create_buffer_from_buffer_ext", {Num(growing), Num(format), Num(18), Num(2)}); }),
              "vertex_create_buffer_from_buffer_ext: could not create vertex buffer")
        << "a buffer that does not wrap ends at its size";
    BufferManager_Free(growing);
    BufferManager_Free(bytes);
}
} // namespace
