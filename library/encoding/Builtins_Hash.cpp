/*
 * Turns script strings and files into base64 text or into MD5 and SHA-1 digests. The two digest
 * structs give the C-style hash contexts one shape (construct, Feed, Text), so the same three
 * templates serve both algorithms: one hashes a string's bytes, one its 16-bit units and one a
 * file's contents. The hash builtins only fetch their argument and pick a template, while the
 * base64 pair runs its codec through a temporary buffer that it frees itself.
 * Hash_RegisterBuiltins ties the functions to their script names.
 */
#include "library/encoding/Builtins_Hash.h"

#include "base/encoding/Base64.h"
#include "base/encoding/Md5.h"
#include "base/encoding/Sha1.h"
#include "base/encoding/Utf8.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/Support_FileM.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Feed may be called repeatedly, but Text finishes the context, so it must come last and only once
// per object.
struct Md5Digest
{
    Md5Context context;
    Md5Digest() { Md5_Init(&context); }
    void Feed(const void* bytes, uint32_t length) { Md5_Update(&context, bytes, length); }
    std::string Text()
    {
        Md5_Final(&context);
        // 16 digest bytes make 32 hexadecimal digits, plus the terminator.
        char text[33];
        Md5_DigestText(&context, text);
        return text;
    }
};

struct Sha1Digest
{
    Sha1Context context;
    Sha1Digest() { Sha1_Reset(&context); }
    void Feed(const void* bytes, uint32_t length) { Sha1_Input(&context, bytes, length); }
    std::string Text()
    {
        Sha1_Result(&context);
        // 20 digest bytes make 40 hexadecimal digits, plus the terminator.
        char text[41];
        Sha1_DigestText(&context, text);
        return text;
    }
};

// The text as 16-bit units, little-endian: a code point past 0xFFFF gives its
// low 16 bits, then its high 16 bits.
std::vector<uint8_t> UnicodeUnits(const char* text)
{
    std::vector<uint8_t> bytes;
    for (;;)
    {
        // Moves text on to the next character as it reads; the zero terminator ends the loop.
        const uint32_t c = Utf8_GetChar(text);
        if (c == 0)
            return bytes;
        // 0x1F600 gives the units 0xF600 and 0x0001, stored as the bytes 00 F6 01 00.
        const uint32_t units[2] = {c & 0xFFFF, c >> 16};
        for (int i = 0; i < (c >= 0x10000 ? 2 : 1); ++i)
        {
            bytes.push_back(static_cast<uint8_t>(units[i]));
            bytes.push_back(static_cast<uint8_t>(units[i] >> 8));
        }
    }
}

template <typename Digest>
void HashString(RValue& result, const char* text)
{
    Digest digest;
    digest.Feed(text, static_cast<uint32_t>(std::strlen(text)));
    // The temporary string lives until the end of this statement, so the pointer holds for the
    // whole call.
    RValue_SetString(&result, digest.Text().c_str());
}

template <typename Digest>
void HashUnicode(RValue& result, const char* text)
{
    const std::vector<uint8_t> bytes = UnicodeUnits(text);
    Digest digest;
    digest.Feed(bytes.data(), static_cast<uint32_t>(bytes.size()));
    RValue_SetString(&result, digest.Text().c_str());
}

// The file of the name in the save area, else in the bundle, hashed in
// pieces; the empty string when it is in neither or cannot be opened.
template <typename Digest>
void HashFile(RValue& result, const char* name)
{
    char path[2048];
    // The save area is asked first, so a saved file hides a bundled one of the same name.
    if (LoadSave_SaveFileExists(name))
        LoadSave_ResolveSavePath(path, sizeof path, name);
    else if (LoadSave_FileExists(name))
        LoadSave_ResolveBundlePath(path, sizeof path, name);
    else
        path[0] = '\0';
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (file == nullptr)
    {
        RValue_SetString(&result, "");
        return;
    }
    Digest digest;
    // Keeps memory use fixed whatever the file size: 5000 bytes are fed as 2048, 2048 and 904.
    uint8_t piece[2048];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;)
        digest.Feed(piece, static_cast<uint32_t>(n));
    std::fclose(file);
    RValue_SetString(&result, digest.Text().c_str());
}
} // namespace

LIBRARY_BUILTIN(F_Base64Encode)
{
    const char* text = Arg_GetString(args, 0);
    const auto length = static_cast<int64_t>(std::strlen(text));
    // Three bytes become four characters, with a rounded-up last group and a terminator. One byte
    // gives 4 / 3 + 4 = 5, exactly four characters and the zero. The product is taken in 64 bits
    // before it is narrowed.
    const auto size = static_cast<int32_t>(4 * length / 3 + 4);
    auto* out = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(size), __FILE__, __LINE__, false));
    if (Base64_Encode(text, static_cast<int32_t>(length), out, size))
        RValue_SetString(&result, out);
    MemoryManager::Free(out);
}

LIBRARY_BUILTIN(F_Base64Decode)
{
    const char* text = Arg_GetString(args, 0);
    // Four characters carry three bytes, so 8 characters give 6 + 4 = 10, more than the 6 bytes
    // they decode to.
    const auto size = static_cast<int32_t>(3 * static_cast<int64_t>(std::strlen(text)) / 4 + 4);
    auto* out = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(size), __FILE__, __LINE__, false));
    Base64_Decode(text, size, out, true);
    RValue_SetString(&result, reinterpret_cast<const char*>(out));
    MemoryManager::Free(out);
}

// The two string forms give different digests for the same text: "A" is hashed as the bytes 41 00
// here and as the single byte 41 in the utf8 form.
LIBRARY_BUILTIN(F_Md5StringUnicode) { HashUnicode<Md5Digest>(result, Arg_GetString(args, 0)); }
LIBRARY_BUILTIN(F_Md5StringUtf8) { HashString<Md5Digest>(result, Arg_GetString(args, 0)); }
LIBRARY_BUILTIN(F_Md5File) { HashFile<Md5Digest>(result, Arg_GetString(args, 0)); }
LIBRARY_BUILTIN(F_Sha1StringUnicode) { HashUnicode<Sha1Digest>(result, Arg_GetString(args, 0)); }
LIBRARY_BUILTIN(F_Sha1StringUtf8) { HashString<Sha1Digest>(result, Arg_GetString(args, 0)); }
LIBRARY_BUILTIN(F_Sha1File) { HashFile<Sha1Digest>(result, Arg_GetString(args, 0)); }

void Hash_RegisterBuiltins()
{
    // The number is the argument count and must match what the function reads from args.
    const LibraryBuiltinRow rows[] = {
        {"base64_encode", F_Base64Encode, 1},
        {"base64_decode", F_Base64Decode, 1},
        {"md5_string_unicode", F_Md5StringUnicode, 1},
        {"md5_string_utf8", F_Md5StringUtf8, 1},
        {"md5_file", F_Md5File, 1},
        {"sha1_string_unicode", F_Sha1StringUnicode, 1},
        {"sha1_string_utf8", F_Sha1StringUtf8, 1},
        {"sha1_file", F_Sha1File, 1},
    };
    Library_AddRows(rows);
}
