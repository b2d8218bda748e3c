/*
 * Checks the MD5, SHA-1, Base64 and UTF-8 routines against known answers, then the script builtins
 * built on them. Md5Text and Sha1Text take a context through its calls in order, start, input,
 * finish and text, and return the hex digest. The file tests use the same helpers to work out the
 * expected digest of a larger file. HashBuiltins supplies the save area and bundle folders and
 * registers the builtins before each test.
 */
#include "base/encoding/Base64.h"
#include "base/encoding/Md5.h"
#include "base/encoding/Sha1.h"
#include "base/encoding/Utf8.h"
#include "library/encoding/Builtins_Hash.h"
#include "tests/library/GameFoldersTest.h"
#include "tests/library/LibraryTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The 80-byte vector goes in as 40 and 40 bytes, so the second update completes the first 64-byte
// MD5 block and leaves 16 bytes over for the final step.
std::string Md5Text(const std::string& bytes)
{
    Md5Context context;
    Md5_Init(&context);
    // Fed in two pieces, so block boundaries inside one update are covered.
    const auto half = static_cast<uint32_t>(bytes.size() / 2);
    Md5_Update(&context, bytes.data(), half);
    // The rest is the size less half, not half again, so an odd length keeps its last byte: 3
    // bytes go in as 1 and 2.
    Md5_Update(&context, bytes.data() + half, static_cast<uint32_t>(bytes.size()) - half);
    Md5_Final(&context);
    char text[33];
    Md5_DigestText(&context, text);
    return text;
}

// Feeds the same bytes repeat times into one context, so a long message needs no long string: 1000
// letters fed 1000 times hash as a million.
std::string Sha1Text(const std::string& bytes, int repeat = 1)
{
    Sha1Context context;
    Sha1_Reset(&context);
    for (int i = 0; i < repeat; ++i)
        Sha1_Input(&context, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The result closes the digest and must come before its text is taken. A false here fails the
    // calling test, but the helper still returns a string.
    EXPECT_TRUE(Sha1_Result(&context));
    char text[41];
    Sha1_DigestText(&context, text);
    return text;
}

TEST(Md5, Rfc1321Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Md5Text(text), digest) << text;
}

TEST(Sha1, Rfc3174VectorsAndCorruption)
{
    EXPECT_EQ(Sha1Text("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 56 bytes: the padding bit and the 8-byte length no longer fit in the same 64-byte block, so
    // the padding runs into a second one.
    EXPECT_EQ(Sha1Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Sha1Text(std::string(1000, 'a'), 1000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(Sha1Text("0123456701234567012345670123456701234567012345670123456701234567", 10),
              "dea356a2cddd90c7a7ecedc5ebb563934f460452");
    EXPECT_EQ(Sha1Text(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // Input after the result only marks the context; the digest stays.
    Sha1Context context;
    Sha1_Reset(&context);
    Sha1_Input(&context, "abc", 3);
    Sha1_Result(&context);
    Sha1_Input(&context, "", 0); // nothing at all
    EXPECT_FALSE(context.corrupted);
    Sha1_Input(&context, "d", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(Sha1_Result(&context));
    EXPECT_EQ(context.digest[0], 0xa9993e36u);
}

TEST(Base64, Rfc4648VectorsAndDecodingStops)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases)
    {
        const auto length = static_cast<int32_t>(std::strlen(plain));
        // foob has 4 bytes, (4 + 2) / 3 = 2 groups, so the room passed is 9; the empty string gets
        // 1, for the NUL alone.
        char out[16];
        // The exact room: four characters per started group and the NUL.
        ASSERT_TRUE(Base64_Encode(plain, length, out, 4 * ((length + 2) / 3) + 1)) << plain;
        EXPECT_STREQ(out, encoded);
        EXPECT_EQ(Base64_DecodedSize(encoded), length) << encoded;
        uint8_t back[16];
        // Decoding is asked for without a terminator, so the text is built from back with its
        // length. A wrong count stops the test before that length is used.
        ASSERT_EQ(Base64_Decode(encoded, sizeof back, back, false), length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), static_cast<size_t>(length)), plain);
    }
    // Too small by the terminator: nothing written, the error names both sizes.
    char small[9] = "xxxxxxxx";
    LibraryTable table;
    // Six bytes encode to 8 characters and need 9 bytes with the NUL. The message leaves the NUL
    // out of the encoded size, which is why both numbers read 8.
    EXPECT_EQ(ReportedError([&] { Base64_Encode("foobar", 6, small, 8); }),
              "base64_encode:: error too small a buffer passed in to base64_encode, encoded size 8, buffer size 8\n");
    EXPECT_STREQ(small, "xxxxxxxx");
    // Terminated decoding keeps one byte for the NUL.
    uint8_t three[3];
    EXPECT_EQ(Base64_Decode("Zm9vYmFy", 3, three, true), 2);
    EXPECT_STREQ(reinterpret_cast<char*>(three), "fo");
    // A space ends the data, and the size counts only what decodes.
    EXPECT_EQ(Base64_DecodedSize("YWJj ZGVm"), 3);
    EXPECT_EQ(Base64_DecodedSize("YQ==YQ=="), 1);
}

class HashBuiltins : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        Hash_RegisterBuiltins();
    }
    // Makes the parent folders first, since a stream does not create them. Binary mode keeps the
    // bytes as given, and the temporary stream closes at the end of the statement, so the file is
    // written out before a builtin reads it.
    static void Write(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Text(const char* name, const char* argument) { return GameFoldersTest::Text(name, {Str(argument)}); }
};

TEST(Utf8Validation, Rfc3629FormsPassAndEveryOtherSequenceFails)
{
    // Valid and failing cases sit on either side of the limits: ED 9F BF is U+D7FF and ED A0 80
    // would be U+D800; F4 8F BF BF is U+10FFFF and F4 90 80 80 would be one more.
    const struct
    {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf", true}, // U+D7FF, U+E000, U+10FFFF
        {"\xc3\x28", false},                                   // a lead without its continuation
        {"\x80", false},                                        // a lone continuation
        {"\xc0\x80", false},                                   // overlong NUL
        {"\xe0\x80\xaf", false},                               // overlong slash
        {"\xed\xa0\x80", false},                               // a surrogate
        {"\xf4\x90\x80\x80", false},                           // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xe2\x82", false},                                   // cut short by the end
        {"\xff", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Utf8_IsValid(reinterpret_cast<const uint8_t*>(entry.bytes), std::strlen(entry.bytes)), entry.valid)
            << entry.bytes;
}

TEST_F(HashBuiltins, StringsAsBytesAndAsUnits)
{
    EXPECT_EQ(Text("base64_encode", "abc"), "YWJj");
    EXPECT_EQ(Text("base64_encode", "ab"), "YWI=");
    EXPECT_EQ(Text("base64_encode", ""), "");
    EXPECT_EQ(Text("base64_decode", "YWI="), "ab");
    EXPECT_EQ(Text("base64_decode", "YWJj ZGVm"), "abc");
    EXPECT_EQ(Text("base64_decode", "YQ"), "a");
    EXPECT_EQ(Text("base64_decode", "YQBi"), "a"); // the decoded text ends at its zero byte
    EXPECT_EQ(Text("md5_string_utf8", ""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Text("sha1_string_utf8", ""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Text("md5_string_utf8", "abc"), "900150983cd24fb0d6963f7d28e17f72");
    // "A" as the bytes 41 00; U+00E9 as E9 00; U+1F600 as its low then high 16 bits.
    EXPECT_EQ(Text("md5_string_unicode", "A"), "8214d1003f68a7d9b0356c0cbd7eee1a");
    EXPECT_EQ(Text("md5_string_unicode", "\xC3\xA9"), "ed71e8ffd3d8c47c1a2e22c53cd384aa");
    EXPECT_EQ(Text("sha1_string_unicode", "\xF0\x9F\x98\x80"), "c7caa935d2910f33488d8a17bd12be06d29cee1c");
}

TEST_F(HashBuiltins, FilesFromTheSaveAreaFirstThenTheBundle)
{
    // A missing file gives an empty string, not the digest of empty input.
    EXPECT_EQ(Text("md5_file", "missing.txt"), "");
    EXPECT_EQ(Text("sha1_file", "missing.txt"), "");
    Write(Bundle() / "notes" / "f.txt", "hello file");
    EXPECT_EQ(Text("md5_file", "notes/f.txt"), "cf0be5077e7ed25a944c353d77df0f10");
    EXPECT_EQ(Text("sha1_file", "notes/f.txt"), "03a798d01a518055102dd78f8b411cbd00d7a97b");
    // A copy in the save area wins; read in pieces past one 2048-byte read.
    const std::string big(5000, 'a');
    Write(Area() / "notes" / "f.txt", big);
    // 5000 bytes take reads of 2048, 2048 and 904, while Md5Text feeds 2500 twice; the digest must
    // not depend on the split.
    EXPECT_EQ(Text("md5_file", "notes/f.txt"), Md5Text(big));
    EXPECT_EQ(Text("sha1_file", "notes/f.txt"), Sha1Text(big));
    // Names outside both areas are not read.
    Write(m_root.Path() / "outside.txt", "hello file");
    // The file exists and holds the same bytes as the bundled one, so the empty answer comes from
    // its place, not from a missing file.
    EXPECT_EQ(Text("md5_file", (m_root.Path() / "outside.txt").c_str()), "");
}
} // namespace
