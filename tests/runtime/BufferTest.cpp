/*
 * Tests single values and blocks in the buffer classes: where a write lands, what it does to the
 * position and used size, and which code or value a failed access gives. The cases turn on the
 * buffer type: fixed buffers refuse what does not fit, grow buffers enlarge, wrap buffers continue
 * at the start, and fast buffers have rules of their own. Reads and writes share one position, so
 * a test seeks back before reading what it wrote, while peek and poke take an offset and leave the
 * position alone. The half-float conversions and the raw copy routines underneath are tested
 * directly.
 */
#include "base/memory/VMString.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Encoding.h"
#include "runtime/buffers/Buffer_Fast.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "tests/support/ValueTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Nothing is checked here: the caller must keep from plus count within the allocated size.
std::vector<uint8_t> Bytes(const IBuffer& b, int32_t from, int32_t count)
{
    return {b.m_pData + from, b.m_pData + from + count};
}

// The request is cut to its low nine bits and then rounded up. 600 becomes 88 and is stored as
// 128, while 512 and 1024 become 0 and are stored as 1.
TEST(Buffer, StoredAlignmentIsTheNextPowerOfTwoOfTheLowNineBits)
{
    const struct
    {
        int32_t requested, stored;
    } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {5, 8}, {511, 512}, {512, 1}, {1024, 1}, {600, 128}};
    for (const auto& c : cases)
    {
        Buffer_Standard buffer(8, BUFFER_FIXED, c.requested);
        EXPECT_EQ(buffer.m_alignment, c.stored) << c.requested;
        // The data pointer must itself be aligned, because offsets are rounded relative to the
        // start of the buffer.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.m_pData) % static_cast<uintptr_t>(c.stored), 0u);
    }
}

TEST(Buffer, WritesStartOnTheAlignmentGrid)
{
    Buffer_Standard buffer(16, BUFFER_FIXED, 4);
    std::memset(buffer.m_pData, 0xEE, 16);
    EXPECT_EQ(buffer.Write(BUFFER_U8, Num(7).get()), 0);
    // The position is 1 after the U8, so the U32 moves up to offset 4. The three bytes skipped
    // keep their old content and are not cleared.
    EXPECT_EQ(buffer.Write(BUFFER_U32, Num(0x01020304).get()), 0);
    EXPECT_EQ(Bytes(buffer, 0, 8), (std::vector<uint8_t>{7, 0xEE, 0xEE, 0xEE, 4, 3, 2, 1}));
    EXPECT_EQ(buffer.m_position, 8);
    EXPECT_EQ(buffer.m_usedSize, 8);
}

TEST(Buffer, FixedBuffersRefuseWhatDoesNotFitAndGrowBuffersDouble)
{
    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    // A value that does not fit is refused as a whole: no part is written, and the position and
    // used size stay as they were.
    EXPECT_EQ(fixed.Write(BUFFER_U32, Num(1).get()), BUFFER_NO_ROOM);
    EXPECT_EQ(fixed.m_position, 0);
    EXPECT_EQ(fixed.m_usedSize, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fixed.Write(BUFFER_U8, Num(i).get()), 0);
    EXPECT_EQ(fixed.Write(BUFFER_U8, Num(3).get()), BUFFER_NO_ROOM);

    Buffer_Standard grow(0, BUFFER_GROW, 1);
    // Growth starts at 4 bytes, even for a single one. The five bytes of "hello" need one more
    // doubling, to 8.
    EXPECT_EQ(grow.Write(BUFFER_U8, Num(1).get()), 0);
    EXPECT_EQ(grow.m_size, 4);
    Buffer_Standard text(0, BUFFER_GROW, 1);
    EXPECT_EQ(text.Write(BUFFER_TEXT, Str("hello").get()), 0);
    EXPECT_EQ(text.m_size, 8);
    // This kind writes no terminating zero, so five characters use five bytes.
    EXPECT_EQ(text.m_usedSize, 5);

    Buffer_Standard far(10, BUFFER_FIXED, 1);
    // Seeking does not stop at the end of a fixed buffer. The position becomes 1000, and the write
    // that follows is what fails.
    EXPECT_EQ(far.Seek(0, 1000), 1000);
    EXPECT_EQ(far.Write(BUFFER_U8, Num(1).get()), BUFFER_NO_ROOM);
}

TEST(Buffer, WrapBuffersWrapTheirPositionAndMoveTheAlignmentGrid)
{
    Buffer_Standard buffer(10, BUFFER_WRAP, 4);
    buffer.m_position = 8;
    // Four bytes from offset 8 of 10 fill offsets 8, 9, 0 and 1, so the position ends at 2.
    EXPECT_EQ(buffer.Write(BUFFER_U32, Num(0x44332211).get()), 0);
    EXPECT_EQ(Bytes(buffer, 8, 2), (std::vector<uint8_t>{0x11, 0x22}));
    EXPECT_EQ(Bytes(buffer, 0, 2), (std::vector<uint8_t>{0x33, 0x44}));
    EXPECT_EQ(buffer.m_position, 2);
    // The grid runs on past the end: the next multiple of 4 is 12, which is offset 2 after
    // wrapping. The phase records that shift; without it the next write would go to offset 4.
    EXPECT_EQ(buffer.m_wrapPhase, 2);
    // The next aligned position is 2 on the moved grid.
    EXPECT_EQ(buffer.Write(BUFFER_U8, Num(0x55).get()), 0);
    EXPECT_EQ(buffer.m_pData[2], 0x55);

    TestValue value = Num(0);
    buffer.Seek(0, 8);
    EXPECT_EQ(buffer.Read(BUFFER_U32, value.get()), 0);
    // An unsigned 32-bit value is returned as a 64-bit integer, hence the v64 field.
    EXPECT_EQ(value->v64, 0x44332211);

    // Size 0: nothing loops, nothing is written.
    Buffer_Standard empty(0, BUFFER_WRAP, 4);
    // Wrapping divides by the size or steps back by it, so size 0 needs its own way out in each of
    // these calls.
    EXPECT_EQ(empty.Write(BUFFER_U8, Num(1).get()), BUFFER_NO_ROOM);
    EXPECT_EQ(empty.Read(BUFFER_U8, value.get()), -1);
    EXPECT_EQ(value->real, -3.0);
    EXPECT_EQ(empty.Seek(1, -5), 0);
    empty.Peek(3, BUFFER_U8, value.get());
    empty.Poke(3, BUFFER_U8, Num(1).get());
    char block[4];
    EXPECT_EQ(empty.ReadBlock(block, 1, 4), 0);
}

// A standard buffer returns -1 and puts -3 in the value, while a fast buffer returns
// BUFFER_NO_ROOM and puts 0 there. Callers cannot treat the two alike.
TEST(Buffer, ReadsPastTheEndGiveTheirCodes)
{
    TestValue value = Num(5);
    Buffer_Standard fixed(2, BUFFER_FIXED, 1);
    fixed.m_position = 2;
    EXPECT_EQ(fixed.Read(BUFFER_U8, value.get()), -1);
    EXPECT_EQ(value->real, -3.0);

    Buffer_Fast fast(2, BUFFER_FAST, 1);
    fast.m_position = 2;
    EXPECT_EQ(fast.Read(BUFFER_U8, value.get()), BUFFER_NO_ROOM);
    EXPECT_EQ(RValue_GetKind(value.get()), VALUE_REAL);
    EXPECT_EQ(value->real, 0.0);
    // The position is already at the end, yet the answer concerns the kind, so the kind is checked
    // before the room.
    EXPECT_EQ(fast.Write(BUFFER_U16, Num(1).get()), BUFFER_UNSUPPORTED_KIND);
}

// Small integers come back as 32-bit values, U32 and U64 as 64-bit ones, and floats as reals. A U8
// keeps the low eight bits, so 300 reads as 44, and a bool turns 3 into 1.
TEST(Buffer, ValuesReadBackAsTheirKinds)
{
    const struct
    {
        int32_t kind;
        double written;
        uint32_t kindRead;
        double read;
    } cases[] = {
        {BUFFER_U8, 300, VALUE_INT32, 44},         {BUFFER_S8, -2, VALUE_INT32, -2},
        {BUFFER_U16, 65535, VALUE_INT32, 65535},   {BUFFER_S16, -300, VALUE_INT32, -300},
        {BUFFER_U32, 4294967295.0, VALUE_INT64, 4294967295.0},
        {BUFFER_S32, -7, VALUE_INT32, -7},         {BUFFER_F16, 1.5, VALUE_REAL, 1.5},
        {BUFFER_F32, 0.25, VALUE_REAL, 0.25},      {BUFFER_F64, 1e300, VALUE_REAL, 1e300},
        {BUFFER_BOOL, 3, VALUE_INT32, 1},          {BUFFER_U64, 1e15, VALUE_INT64, 1e15},
    };
    for (const auto& c : cases)
    {
        Buffer_Standard buffer(16, BUFFER_GROW, 1);
        ASSERT_EQ(buffer.Write(c.kind, Num(c.written).get()), 0) << c.kind;
        EXPECT_EQ(buffer.m_position, Buffer_SizeOfKind(c.kind));
        buffer.Seek(0, 0);
        TestValue value;
        ASSERT_EQ(buffer.Read(c.kind, value.get()), 0);
        EXPECT_EQ(RValue_GetKind(value.get()), c.kindRead) << c.kind;
        // The number sits in a different field for each kind, and reading the wrong one would give
        // unrelated bits.
        const double read = c.kindRead == VALUE_INT32   ? value->v32
                            : c.kindRead == VALUE_INT64 ? static_cast<double>(value->v64)
                                                        : value->real;
        EXPECT_EQ(read, c.read) << c.kind;
    }
    Buffer_Fast fast(4, BUFFER_FAST, 1);
    fast.Write(BUFFER_U8, Num(9).get());
    TestValue value;
    // A fast buffer gives a real here, where a standard buffer gives a 32-bit integer for the same
    // U8.
    fast.Peek(0, BUFFER_U8, value.get());
    EXPECT_EQ(RValue_GetKind(value.get()), VALUE_REAL);
    EXPECT_EQ(value->real, 9.0);
}

TEST(Buffer, StringsReadToTheirZeroOrTheEnd)
{
    Buffer_Standard buffer(8, BUFFER_FIXED, 1);
    // Eight bytes fill the buffer exactly, so the second string has no terminating zero after it.
    std::memcpy(buffer.m_pData, "ab\0cdefg", 8);
    TestValue value;
    ASSERT_EQ(buffer.Read(BUFFER_STRING, value.get()), 0);
    EXPECT_STREQ(RValue_GetStringText(value.get()), "ab");
    EXPECT_EQ(buffer.m_position, 3);
    ASSERT_EQ(buffer.Read(BUFFER_STRING, value.get()), 0);
    EXPECT_STREQ(RValue_GetStringText(value.get()), "cdefg");
    // The position moves past the terminator even when there is none: 3 plus five characters plus
    // 1 is 9, one beyond the size.
    EXPECT_EQ(buffer.m_position, 9);

    Buffer_Standard stream(0, BUFFER_GROW, 1);
    stream.WriteString("hi");
    // A null string is stored as a marker string holding the single character 4, which the reader
    // returns as it stands.
    stream.WriteString(nullptr);
    stream.Seek(0, 0);
    char* first = stream.ReadString();
    char* second = stream.ReadString();
    EXPECT_STREQ(first, "hi");
    EXPECT_STREQ(second, "\x04");
    // ReadString hands its block to the caller, which must release it.
    VM_Free(first);
    VM_Free(second);
    stream.Seek(2, 0);
    // At the end of the data the result is null rather than an empty string.
    EXPECT_EQ(stream.ReadString(), nullptr);
}

TEST(Buffer, PeekAndPokeStayInsideTheBuffer)
{
    Buffer_Standard buffer(8, BUFFER_FIXED, 1);
    TestValue value = Str("kept");
    // Offset 5 plus four bytes reaches 9 in a buffer of 8. The peek leaves the old value in place,
    // and the poke changes neither the bytes nor the used size.
    buffer.Peek(5, BUFFER_U32, value.get());
    EXPECT_STREQ(RValue_GetStringText(value.get()), "kept");
    buffer.Poke(5, BUFFER_U32, Num(0x01010101).get());
    EXPECT_EQ(Bytes(buffer, 4, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(buffer.m_usedSize, 0);
    buffer.Poke(4, BUFFER_U32, Num(0x01020304).get());
    EXPECT_EQ(buffer.m_usedSize, 8);
    buffer.Peek(4, BUFFER_U16, value.get());
    // The bytes at 4 and 5 are 4 and 3, low byte first, which makes 0x0304.
    EXPECT_EQ(value->v32, 0x0304);
    EXPECT_EQ(buffer.m_position, 0);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // Offset 6 in four bytes is offset 2, so the value fills 2 and 3 and continues at 0 and 1.
    wrap.Poke(6, BUFFER_U32, Num(0x44332211).get());
    EXPECT_EQ(Bytes(wrap, 0, 4), (std::vector<uint8_t>{0x33, 0x44, 0x11, 0x22}));
}

// 65504 is the largest finite half; 65520 lies halfway to the next step and becomes infinity. The
// smallest subnormal must survive as 0x0001, and 6.1035e-5, just under the smallest normal value,
// rounds up to it.
TEST(Buffer, HalfFloatsRoundAndSaturate)
{
    const struct
    {
        double in;
        uint16_t half;
    } cases[] = {{1.0, 0x3C00},   {-2.0, 0xC000},   {65504, 0x7BFF}, {65520, 0x7C00}, {1e10, 0x7C00},
                 {1e-10, 0x0000}, {5.9604644775390625e-8, 0x0001}, {6.1035e-5, 0x0400}, {0.333333, 0x3555}};
    for (const auto& c : cases)
        EXPECT_EQ(Buffer_FloatToHalf(c.in), c.half) << c.in;
    // The mask drops the sign bit, so a NaN of either sign passes.
    EXPECT_EQ(Buffer_FloatToHalf(std::nan("")) & 0x7FFF, 0x7E00);
    EXPECT_EQ(Buffer_HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(Buffer_HalfToFloat(0x0001), 5.9604644775390625e-8f);
    EXPECT_TRUE(std::isinf(Buffer_HalfToFloat(0xFC00)));
    // Goes through the non-negative finite halves, stopping before infinity at 0x7C00. Converting
    // there and back must change nothing.
    for (uint32_t h = 0; h < 0x7C00; ++h)
        EXPECT_EQ(Buffer_FloatToHalf(Buffer_HalfToFloat(static_cast<uint16_t>(h))), h);
}

// Resize returns the number of bytes kept, the smaller of the old and new size. A negative size
// counts as 0.
TEST(Buffer, ResizeKeepsTheDataAndClearsTheRest)
{
    Buffer_Standard buffer(4, BUFFER_FIXED, 8);
    buffer.Write(BUFFER_U32, Num(0x04030201).get());
    EXPECT_EQ(buffer.Resize(8), 4);
    EXPECT_EQ(Bytes(buffer, 0, 8), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(buffer.Resize(2), 2);
    EXPECT_EQ(buffer.m_position, 0);
    EXPECT_EQ(buffer.Resize(-5), 0);
    EXPECT_EQ(buffer.m_size, 0);
}

TEST(Buffer, BlocksCopyInPiecesAcrossAWrapBuffersEnd)
{
    Buffer_Standard wrap(5, BUFFER_WRAP, 1);
    wrap.m_position = 3;
    // Two bytes fit at offsets 3 and 4, and the other two go to 0 and 1. Offset 2 is not touched
    // and stays zero.
    EXPECT_EQ(wrap.WriteBlock("abcd", 1, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wrap.m_pData), 5), std::string("cd\0ab", 5));
    EXPECT_EQ(wrap.m_position, 2);
    wrap.m_position = 3;
    char out[4];
    // The arguments are an element size and a count, but the result is in bytes: two elements of
    // two give 4.
    EXPECT_EQ(wrap.ReadBlock(out, 2, 2), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");

    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    fixed.m_position = 2;
    // Unlike a single value, a block is cut to what fits: two of the three bytes are written, and
    // the result says so.
    EXPECT_EQ(fixed.WriteBlock("xyz", 1, 3), 2);
    EXPECT_EQ(fixed.m_usedSize, 4);
}

TEST(Buffer, CopyRoutineClipsOrWrapsEachSide)
{
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    // The result is the position after the last byte written, not a count. Ten bytes from source
    // offset 1 are cut to the two that fit at offset 2, which ends at 4.
    EXPECT_EQ(Buffer_CopyMemoryToBuffer(&fixed, source, 6, 1, 10, 2, false, false, false), 4);
    EXPECT_EQ(Bytes(fixed, 0, 4), (std::vector<uint8_t>{0, 0, 2, 3}));
    // Offset 4 is already outside the target, so the answer is -1 and not a position.
    EXPECT_EQ(Buffer_CopyMemoryToBuffer(&fixed, source, 6, 0, 1, 4, false, false, false), -1);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // Five bytes into four overwrite the first one written. The end position, 3 plus 5, wraps to
    // 0.
    EXPECT_EQ(Buffer_CopyMemoryToBuffer(&wrap, source, 6, 4, 5, 3, false, true, true), 0);
    // Source bytes 5 6 1 2 3 (from offset 4, wrapping) land at 3, 0, 1, 2, 3.
    EXPECT_EQ(Bytes(wrap, 0, 4), (std::vector<uint8_t>{6, 1, 2, 3}));
    EXPECT_EQ(wrap.m_usedSize, 4);

    Buffer_Standard grow(0, BUFFER_GROW, 1);
    // A count of -1 takes the whole source; six bytes at offset 2 make the buffer grow to 8.
    EXPECT_EQ(Buffer_CopyMemoryToBuffer(&grow, source, 6, 0, -1, 2, true, false, false), 8);
    EXPECT_EQ(grow.m_size, 8);
    EXPECT_EQ(grow.m_usedSize, 8);

    uint8_t plain[3] = {};
    // The same clipping applies to plain memory: from offset 1 two bytes fit, and the result is
    // again the end position.
    EXPECT_EQ(Buffer_CopyMemory(plain, 3, source, 6, 0, 6, 1, false, false), 3);
    EXPECT_EQ(plain[1], 1);
    EXPECT_EQ(plain[2], 2);
}
} // namespace
