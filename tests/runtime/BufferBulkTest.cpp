/*
 * Tests the buffer operations that work on ranges of bytes: filling, digests, Base64, compression
 * and files. A test puts known bytes into a buffer object, runs one operation on it and compares
 * the bytes or text with fixed expected values, without going through the builtin table. An offset
 * and a size select the range, where -1 stands for the used range and not for the allocated one.
 * Blocks returned by compressing and decompressing belong to the caller, which releases them
 * through the memory manager.
 */
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Copies the full allocated size rather than the used size, so bytes an operation should have left
// alone are compared too.
std::vector<uint8_t> Bytes(const IBuffer& b) { return {b.m_pData, b.m_pData + b.m_size}; }

// Writes at the current position and moves it on. The length comes from the string object, so zero
// bytes inside it are written as well.
void Put(IBuffer* buffer, const std::string& bytes)
{
    buffer->WriteBlock(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
}

// Two digits make one byte, so "789c" gives 0x78 and 0x9C. A single digit left at the end is
// dropped.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(BufferBulk, FillRepeatsAValueOnTheAlignmentGridOrAStride)
{
    // Offset and count are in bytes, and a stride of -1 means stepping on the alignment grid. From
    // offset 1 with alignment 4, the gap up to 4 is zeroed and the value lands at 4. A U32 in six
    // bytes fits once, so the last two bytes stay and the used size is 4. A stride of 2 keeps the
    // low two bytes of a U32.
    const struct
    {
        const char* name;
        int32_t size, alignment, offset, count, kind;
        double value;
        int32_t stride;
        std::vector<uint8_t> bytes;
        int32_t used;
    } cases[] = {
        {"aligned from 0", 8, 4, 0, 8, BUFFER_U16, 0xABCD, -1, {0xCD, 0xAB, 0, 0, 0xCD, 0xAB, 0, 0}, 8},
        {"unaligned start", 8, 4, 1, 7, BUFFER_U16, 0xABCD, -1, {0xEE, 0, 0, 0, 0xCD, 0xAB, 0, 0}, 8},
        {"last value does not fit", 6, 1, 0, 6, BUFFER_U32, 0x04030201, -1, {1, 2, 3, 4, 0xEE, 0xEE}, 4},
        {"stride", 8, 1, 0, 8, BUFFER_U8, 7, 3, {7, 0, 0, 7, 0, 0, 7, 0}, 8},
        {"stride cuts the value", 6, 1, 0, 6, BUFFER_U32, 0x04030201, 2, {1, 2, 1, 2, 1, 2}, 6},
        {"offset outside", 4, 1, 4, 4, BUFFER_U8, 7, -1, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
    };
    for (const auto& c : cases)
    {
        Buffer_Standard buffer(c.size, BUFFER_FIXED, c.alignment);
        // The pattern differs from the zeros that Fill puts in gaps, so skipped bytes and cleared
        // bytes can be told apart.
        std::memset(buffer.m_pData, 0xEE, static_cast<size_t>(c.size));
        buffer.Fill(c.offset, c.count, c.kind, Num(c.value).get(), c.stride, true);
        EXPECT_EQ(Bytes(buffer), c.bytes) << c.name;
        EXPECT_EQ(buffer.m_usedSize, c.used) << c.name;
    }
    // The value is stored low byte first. Starting at 3, byte 1 goes to offset 3 and byte 2 wraps
    // to offset 0; the second copy fills offsets 1 and 2.
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.Fill(3, 4, BUFFER_U16, Num(0x0201).get(), -1, true);
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{2, 1, 2, 1}));
}

TEST(BufferBulk, DigestsCoverTheWholeRangeAndWrap)
{
    Buffer_Standard abc(3, BUFFER_FIXED, 1);
    Put(&abc, "abc");
    TestValue md5, sha1, crc;
    abc.Md5(md5.get(), 0, -1);
    abc.Sha1(sha1.get(), 0, -1);
    abc.Crc32(crc.get(), 0, -1);
    EXPECT_STREQ(RValue_GetStringText(md5.get()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_STREQ(RValue_GetStringText(sha1.get()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The CRC comes without the usual final inversion: 3403398717 is 0xCADBBE3D, the complement of
    // the common result 0x352441C2.
    EXPECT_EQ(crc->real, 3403398717.0);

    // A wrap buffer "cab" from offset 1 covers "ab" then "c".
    Buffer_Standard wrap(3, BUFFER_WRAP, 1);
    Put(&wrap, "cab");
    TestValue wrapped;
    wrap.Md5(wrapped.get(), 1, 3);
    EXPECT_STREQ(RValue_GetStringText(wrapped.get()), "900150983cd24fb0d6963f7d28e17f72");
    // Offset 4 in a 3-byte wrap buffer is offset 1, and -1 still covers three bytes from there, so
    // the digest is again that of "abc".
    wrap.Sha1(wrapped.get(), 4, -1);
    EXPECT_STREQ(RValue_GetStringText(wrapped.get()), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // The long vectors of the MD5 and SHA-1 definitions cross block boundaries.
    const std::string digits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    // At 80 bytes the text fills one 64-byte block and leaves 16 bytes for the next.
    Buffer_Standard longer(static_cast<int32_t>(digits.size()), BUFFER_FIXED, 1);
    Put(&longer, digits);
    longer.Md5(md5.get(), 0, -1);
    EXPECT_STREQ(RValue_GetStringText(md5.get()), "57edf4a22be3c955ac49da2e2107b67a");

    // Empty input differs by digest: MD5 leaves the result alone, SHA-1 gives the digest of no
    // data, and the CRC gives its start value 0xFFFFFFFF. MD5 has to run first, while the value is
    // still undefined.
    Buffer_Standard empty(0, BUFFER_FIXED, 1);
    TestValue untouched = Undefined();
    empty.Md5(untouched.get(), 0, -1);
    EXPECT_EQ(RValue_GetKind(untouched.get()), VALUE_UNDEFINED);
    empty.Sha1(untouched.get(), 0, -1);
    EXPECT_STREQ(RValue_GetStringText(untouched.get()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    empty.Crc32(untouched.get(), 0, -1);
    EXPECT_EQ(untouched->real, 4294967295.0);
}

TEST(BufferBulk, Base64RoundTripsTheUsedRange)
{
    Buffer_Standard buffer(16, BUFFER_FIXED, 1);
    TestValue text;
    // The buffer has 16 bytes, but none has been written, so the used range is empty and so is the
    // text.
    buffer.Base64Encode(text.get(), 0, -1);
    EXPECT_STREQ(RValue_GetStringText(text.get()), "");
    Put(&buffer, "hello");
    buffer.Base64Encode(text.get(), 0, -1);
    EXPECT_STREQ(RValue_GetStringText(text.get()), "aGVsbG8=");
    // The size is cut at the end of the used data: from offset 3 of "hello" two bytes remain,
    // "lo".
    buffer.Base64Encode(text.get(), 3, 100);
    EXPECT_STREQ(RValue_GetStringText(text.get()), "bG8=");

    Buffer_Standard decoded;
    EXPECT_TRUE(decoded.Base64Decode("aGVsbG8=", 0, -1));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded.m_pData), static_cast<size_t>(decoded.m_usedSize)), "hello");
    // Padding without data and a null text are both refused with false.
    EXPECT_FALSE(decoded.Base64Decode("====", 0, -1));
    EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
}

TEST(BufferBulk, CompressionAgreesWithPythonsZlib)
{
    // The sentence repeats four times, so matching the expected bytes also depends on how repeats
    // are found.
    const std::string text = [] {
        std::string t;
        for (int i = 0; i < 4; ++i)
            t += "The quick brown fox jumps over the lazy dog. ";
        return t;
    }();
    // zlib.compress(text) by Python 3 at its default level.
    const std::vector<uint8_t> python = FromHex("789c0bc94855282ccd4cce56482aca2fcf5348cbaf50c82acd2d2856c82f4b2d5228014ae7"
                                                "2456552aa4e4a7eb29840c0ec500fa60409d");
    Buffer_Standard source(0, BUFFER_GROW, 1);
    Put(&source, text);
    int32_t length = 0;
    uint8_t* packed = source.Compress(0, -1, &length);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + length), python);
    // The packed block was copied into a vector for the comparison and is released here by its
    // owner.
    MemoryManager::Free(packed);

    Buffer_Standard stream(static_cast<int32_t>(python.size()), BUFFER_FIXED, 1);
    stream.WriteBlock(python.data(), 1, static_cast<int32_t>(python.size()));
    uint8_t* unpacked = stream.Decompress(&length);
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(unpacked), static_cast<size_t>(length)), text);
    MemoryManager::Free(unpacked);

    // Four bytes are allocated but none used, so there is nothing to compress and the result is
    // null.
    Buffer_Standard empty(4, BUFFER_FIXED, 1);
    EXPECT_EQ(empty.Compress(0, -1, &length), nullptr);
}

TEST(BufferBulk, DecompressingDamagedDataPrintsTheFailure)
{
    ConsoleCapture console(g_pMainConsole);
    Buffer_Standard garbage(0, BUFFER_GROW, 1);
    Put(&garbage, "not a zlib stream");
    // A value other than 0 is set beforehand, so the check below shows that a failed call clears
    // the length.
    int32_t length = 5;
    EXPECT_EQ(garbage.Decompress(&length), nullptr);
    EXPECT_EQ(length, 0);
    // Searching backwards from position 0 tests for a prefix. The code -3 is zlib's data error;
    // the rest of the message is left open.
    EXPECT_EQ(console.Text().rfind("inflate failed with error:-3 ", 0), 0u) << console.Text();

    // A stream cut short has no end: refused, nothing returned.
    Buffer_Standard whole(0, BUFFER_GROW, 1);
    Put(&whole, std::string(5000, 'x'));
    uint8_t* packed = whole.Compress(0, -1, &length);
    // A zlib stream ends with a four-byte checksum, so the packed data is whole here but the
    // stream never reaches its end.
    Buffer_Standard cut(length - 4, BUFFER_FIXED, 1);
    cut.WriteBlock(packed, 1, length - 4);
    MemoryManager::Free(packed);
    EXPECT_EQ(cut.Decompress(&length), nullptr);
}

TEST(BufferBulk, FilesSaveTheUsedRangeAndLoadIntoEachType)
{
    ScopedTempDir dir;
    ScopedFreeFileAccess freeAccess;
    const std::string path = dir / "bytes.bin";
    Buffer_Standard source(16, BUFFER_FIXED, 1);
    Put(&source, "0123456789");
    // Offset 2 and size 5 save "23456", and the loads below start from that file.
    ASSERT_TRUE(source.SaveToFile(path.c_str(), 2, 5));

    Buffer_Standard grow;
    // The arguments after the path are the offset in the file, the size and the offset in the
    // buffer. Five bytes at offset 3 need 8, so the buffer grows to that.
    EXPECT_TRUE(grow.LoadFromFile(path.c_str(), 0, -1, 3));
    EXPECT_EQ(grow.m_size, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.m_pData) + 3, 5), "23456");

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    EXPECT_TRUE(wrap.LoadFromFile(path.c_str(), 1, 3, 2));
    // "345" from offset 2 of four bytes: the third byte wraps to offset 0.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wrap.m_pData), 4), std::string("5\0" "34", 4));

    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    // Offset 9 lies outside the four bytes, so nothing is stored, yet the call returns true. True
    // therefore does not prove that data arrived.
    EXPECT_TRUE(fixed.LoadFromFile(path.c_str(), 0, -1, 9));
    EXPECT_EQ(fixed.m_usedSize, 0);
    // A web address is refused like a missing file, with false.
    EXPECT_FALSE(fixed.LoadFromFile("https://example.invalid/x", 0, -1, 0));
    EXPECT_FALSE(fixed.LoadFromFile((dir / "missing.bin").c_str(), 0, -1, 0));
}
} // namespace
