/*
 * Exercises CStream as a growing byte buffer with one position shared by reads and writes, then
 * feeds such streams to ZDecompressStream. The compressed block comes from another zlib user, so
 * the inflated bytes are compared with a plain copy built here. Most checks depend on where the
 * previous call left the position, so the order of the calls matters.
 */
#include "base/console/Console.h"
#include "base/files/Support_Stream.h"
#include "base/files/ZDecompressStream.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/CapturingConsole.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// zlib.compress(b"Brawlmark stream block: " + bytes(range(256)) * 70, 9) from
// Python: 17,944 bytes, more than one 16 KB inflation window.
const char kPythonBlock[] =
    "78daedcf67430c00008061915164a648ea08a96c4a45540a99a152115d03b93be98a8cc8ca4866190d4ad92d341125a3618f"
    "b45034b48c324aa9fc0c5fdee71f3ca652a1b75822948a049e5e5257a144e024767716190a3ac874ec24dbb94bd76e72f2dd"
    "7b28f4ecd5bb4fdf7e8afd9594070c5419a43a584d5d3064a8c6b0e12334476a69eb8c1a3d66ecb8f113264ed2d59bac6f60"
    "3865aad1b4e9c626a633cccc67ce9a6d3167eebcf90b165a2e5abcc4cada66a9ad9dfdb2e50e2b563a0a9d9c5d5c57ad5ee3"
    "b6562496ac735fef21f5f4dab0d17bd3e62d5b7db66df7ddb173d7ee3d7e7bf7ed3fe07f30e0d0e123478f1d0f0c3a71f2d4"
    "e9e090d0b03367c323ce45469dbf70f1d2e52b57a36362e3e2af5dbf919098949c927af3d6edb43b77d333ee65de7ff0f051"
    "56764eeee3274f9f3d7ff1f2d5eb37796ff30b0a8b8adfbdff5052faf153597945e5e7aaea9adaba2f5fbf7daf6ff8f1f3d7"
    "efc6a63fcd2d7f5bdbdaf9f3e7cf9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cf"
    "9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cf9f3f7ffefcf9f3e7cfff7ffdff012183e7d3";

// Rebuilds the bytes that went into kPythonBlock: 24 bytes of heading and 70 * 256 counting bytes,
// 17,944 in all. The two must change together.
std::vector<uint8_t> PythonPlain()
{
    const std::string head = "Brawlmark stream block: ";
    std::vector<uint8_t> plain(head.begin(), head.end());
    for (int i = 0; i < 70; ++i)
        for (int b = 0; b < 256; ++b)
            plain.push_back(static_cast<uint8_t>(b));
    return plain;
}

// Gives the bytes before the stream's position as text. The text from ToHexText belongs to the
// caller, so it is copied and then released through the memory manager. A null result becomes
// "<null>", which keeps std::string from being built from a null pointer.
std::string Hex(const CStream& stream)
{
    char* text = stream.ToHexText();
    std::string result = text != nullptr ? text : "<null>";
    MemoryManager::Free(text);
    return result;
}

TEST(CStream, WritersReadersAndGrowth)
{
    CStream stream(0);
    stream.WriteInt32(-2);
    EXPECT_EQ(stream.Size(), 4);
    stream.WriteInt64(0x0102030405060708);
    EXPECT_EQ(stream.Size(), 12); // position + 8 passes twice 4
    stream.WriteDouble(1.5);
    stream.WriteString("hey");
    stream.WriteString(nullptr);
    // Numbers are stored low byte first: -2 is FEFFFFFF and 1.5 ends in F83F. A string is a
    // four-byte length and its characters without a terminator, so "hey" is 03000000 686579. Hex
    // stops at the position, so this check has to come before the rewind.
    EXPECT_EQ(Hex(stream), "FEFFFFFF0807060504030201000000000000F83F0300000068657900000000");
    // The second argument picks the origin: 0 is the start, 1 the current position and 2 the end.
    EXPECT_EQ(stream.Seek(0, 0), 0);
    EXPECT_EQ(stream.ReadInt32(), -2);
    EXPECT_EQ(stream.ReadInt64(), 0x0102030405060708);
    EXPECT_EQ(stream.ReadDouble(), 1.5);
    char* text = stream.ReadString();
    EXPECT_STREQ(text, "hey");
    MemoryManager::Free(text);
    EXPECT_EQ(stream.ReadString(), nullptr); // the null string's four zero bytes
    // Past the end, reads give 0 and nothing; a straddling read its low bytes.
    stream.Seek(0, 2);
    EXPECT_EQ(stream.ReadInt32(), 0);
    EXPECT_EQ(stream.ReadDouble(), 0);
    uint8_t bytes[8] = {};
    // Two bytes are left before the end, so a request for eight returns 2 instead of failing.
    stream.Seek(-2, 2);
    EXPECT_EQ(stream.ReadBytes(bytes, 8), 2);
    stream.Seek(-3, 2);
    EXPECT_EQ(stream.ReadInt32(), 0);
    // A position before the start neither reads nor writes.
    stream.Seek(-100, 1);
    EXPECT_EQ(stream.ReadInt64(), 0);
    EXPECT_EQ(stream.WriteBytes("x", 1), 0);
    // Writing past the end leaves zero bytes in the gap.
    CStream gap(2);
    gap.Seek(6, 0);
    gap.WriteBytes("\xAB", 1);
    EXPECT_EQ(Hex(gap), "000000000000AB");
    // A null source or a count of zero writes nothing and returns 0.
    EXPECT_EQ(gap.WriteBytes(nullptr, 4), 0);
    EXPECT_EQ(gap.WriteBytes("abc", 0), 0);
}

TEST(CStream, HexText)
{
    CStream stream(16);
    EXPECT_EQ(Hex(stream), "<null>"); // nothing before the position, whatever the size
    // Digits are taken in pairs in either case, and the odd last 7 is dropped. The two bytes
    // replace the 16-byte buffer, and the position returns to the start.
    stream.FromHexText("0aFF7");
    EXPECT_EQ(stream.Size(), 2);
    EXPECT_EQ(stream.Position(), 0);
    // Only two of the four bytes exist: 0A is the low byte, FF the next, and the missing high ones
    // count as zero. The position stops at the end, which is why Hex then shows both bytes.
    EXPECT_EQ(stream.ReadInt32(), 0xFF0A);
    EXPECT_EQ(Hex(stream), "0AFF");
    stream.FromHexText(""); // no change
    EXPECT_EQ(stream.Size(), 2);
    // Text without a valid pair empties the stream, unlike the empty text above, which leaves it
    // alone.
    stream.FromHexText("zz");
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.ReadInt32(), 0);
}

TEST(ZDecompressStream, InflatesALengthPrefixedPythonBlock)
{
    std::vector<uint8_t> block;
    // Two digits make one byte, so the index moves by two until the literal's terminator.
    for (size_t i = 0; kPythonBlock[i] != '\0'; i += 2)
        block.push_back(static_cast<uint8_t>(Stream_HexDigit(kPythonBlock[i]) * 16 + Stream_HexDigit(kPythonBlock[i + 1])));
    CStream input(0);
    input.WriteInt32(static_cast<int32_t>(block.size()));
    input.WriteBytes(block.data(), static_cast<int64_t>(block.size()));
    input.WriteInt32(77); // what follows the block stays for the caller
    input.Seek(0, 0);
    // Takes the main console's output for the rest of the test, so that the progress lines can be
    // compared.
    ConsoleCapture console(g_pMainConsole);
    // The returned stream is the caller's to delete, hence the unique_ptr. The input stays with
    // the test.
    std::unique_ptr<CStream> output(ZDecompressStream(&input));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(console.Text(), "ZDecompressStream " + std::to_string(block.size()) + "\nDone ZDecompressStream\n");
    // Just the four-byte length and the block itself are consumed, which lets a caller read on
    // from there.
    EXPECT_EQ(input.Position(), 4 + static_cast<int64_t>(block.size()));
    EXPECT_EQ(input.ReadInt32(), 77);
    const std::vector<uint8_t> plain = PythonPlain();
    ASSERT_EQ(output->Size(), static_cast<int64_t>(plain.size()));
    EXPECT_EQ(output->Position(), 0);
    std::vector<uint8_t> back(plain.size());
    EXPECT_EQ(output->ReadBytes(back.data(), static_cast<int64_t>(back.size())), output->Size());
    EXPECT_EQ(back, plain);

    // A zero length takes the whole stream, length word included: no zlib header.
    CStream zero(0);
    zero.WriteInt32(0);
    zero.WriteBytes(block.data(), static_cast<int64_t>(block.size()));
    zero.Seek(0, 0);
    EXPECT_EQ(ZDecompressStream(&zero), nullptr);
    // The failed attempt has still used up the input.
    EXPECT_EQ(zero.Position(), zero.Size());
    // The block alone with a zero length word in front of nothing else inflates.
    CStream whole(0);
    whole.WriteBytes(block.data(), static_cast<int64_t>(block.size()));
    // The length is read at the position, and a read at the end gives 0. That selects the
    // whole-stream case again, but this time the stream begins with the zlib header, so it
    // inflates.
    whole.Seek(0, 2);
    std::unique_ptr<CStream> fromWhole(ZDecompressStream(&whole));
    ASSERT_NE(fromWhole, nullptr);
    EXPECT_EQ(fromWhole->Size(), static_cast<int64_t>(plain.size()));

    // A cut or damaged block gives null.
    for (size_t keep : {size_t{2}, block.size() / 2, block.size() - 1})
    {
        // Two bytes keep just the zlib header, half the block stops inside the compressed data,
        // and one byte short cuts the closing checksum. Even the last, nearly whole block must be
        // refused.
        CStream cut(0);
        cut.WriteInt32(static_cast<int32_t>(block.size())); // claims more than there is
        cut.WriteBytes(block.data(), static_cast<int64_t>(keep));
        cut.Seek(0, 0);
        EXPECT_EQ(ZDecompressStream(&cut), nullptr) << keep;
    }
    std::vector<uint8_t> damaged = block;
    // Flips every bit of one byte past the header while the length stays right, so the failure has
    // to come from inflating or from the checksum.
    damaged[40] ^= 0xFF;
    CStream bad(0);
    bad.WriteInt32(static_cast<int32_t>(damaged.size()));
    bad.WriteBytes(damaged.data(), static_cast<int64_t>(damaged.size()));
    bad.Seek(0, 0);
    EXPECT_EQ(ZDecompressStream(&bad), nullptr);
}
} // namespace
