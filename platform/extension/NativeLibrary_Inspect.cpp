/*
 * Explains a failed load by reading a few header fields of the file. DLL_Inspect rules out
 * missing, empty and tiny files, then the first four bytes choose a path: a Windows header check,
 * an ELF check of word size, machine and file type, or a plain mismatch report. Each step returns
 * its own sentence, and only an ELF file that passes these tests yields an empty text. The two
 * machine tables turn type numbers into names for the messages.
 */
#include "platform/extension/NativeLibrary_Inspect.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The signatures are written as little-endian words: the file bytes 7F 45 4C 46 read as
// 0x464c457f.
constexpr uint32_t kElfSignature = 0x464c457f; // 7F 'E' 'L' 'F'
constexpr uint16_t kPeSignature = 0x5a4d;      // 'M' 'Z'
constexpr uint32_t kPeHeader = 0x00004550;     // 'P' 'E' 0 0
constexpr uint32_t kOwnElfMachine = 62;        // x86-64
constexpr uint8_t kElfClass64 = 2;
constexpr uint16_t kElfTypeExecutable = 2;
constexpr uint32_t kProgramInterpreter = 3;
// A 64-bit ELF header alone fills 64 bytes, so a file of that size or less holds nothing to load.
constexpr long kSmallestLibrary = 64;

struct MachineName
{
    uint32_t machine;
    const char* name;
};

constexpr MachineName kPeMachines[] = {
    {0x0001, "TARGET_HOST"}, {0x014c, "x86/I386"}, {0x0162, "R3000"},     {0x0166, "R4000"},
    {0x0168, "R10000"},      {0x0169, "WCEMIPSV2"}, {0x0184, "ALPHA"},    {0x01a2, "SH3"},
    {0x01a3, "SH3DSP"},      {0x01a4, "SH3E"},      {0x01a6, "SH4"},      {0x01a8, "SH5"},
    {0x01c0, "ARM"},         {0x01c2, "THUMB"},     {0x01c4, "ARMNT"},    {0x01d3, "AM33"},
    {0x01f0, "POWERPC"},     {0x01f1, "POWERPCFP"}, {0x0200, "IA64"},     {0x0266, "MIPS16"},
    {0x0284, "ALPHA64"},     {0x0366, "MIPSFPU"},   {0x0466, "MIPSFPU16"}, {0x0520, "TRICORE"},
    {0x0cef, "CEF"},         {0x0ebc, "EBC"},       {0x8664, "x64/AMD64"}, {0x9041, "M32R"},
    {0xaa64, "ARM64"},       {0xc0ee, "CEE"},
};

constexpr MachineName kElfMachines[] = {
    {3, "x86"},        {8, "MIPS"},   {20, "PowerPC"},  {21, "PowerPC64"}, {22, "S390"},
    {40, "ARM"},       {62, "x86-64"}, {183, "AArch64"}, {243, "RISC-V"},
};

template <size_t N>
const char* NameIn(const MachineName (&table)[N], uint32_t machine)
{
    for (const MachineName& m : table)
        if (m.machine == machine)
            return m.name;
    return "Unknown";
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A short read counts as failure, so a truncated file does not pass off a half-filled value as
// valid.
bool ReadAt(std::FILE* f, long offset, void* out, size_t size)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
}

template <typename T>
bool ReadValue(std::FILE* f, long offset, T& out)
{
    return ReadAt(f, offset, &out, sizeof out);
}

// Byte 60 holds the offset of the PE header: four signature bytes, then the two-byte machine type.
// With offset 128 the type is at 132 and the file needs at least 134 bytes; the 6ull makes the sum
// 64-bit, so a huge offset cannot wrap past the size test.
std::string InspectWindowsLibrary(std::FILE* f, long size)
{
    uint32_t offset = 0;
    uint32_t header = 0;
    uint16_t machine = 0;
    if (!ReadValue(f, 60, offset) || offset + 6ull > static_cast<uint64_t>(size) || !ReadValue(f, offset, header) ||
        header != kPeHeader || !ReadValue(f, offset + 4, machine))
        return "The file has a Windows program signature (MZ) but no valid PE header.";
    char text[160];
    std::snprintf(text, sizeof text, "The file is a Windows library (PE, machine type %u (%s)), which cannot load here.",
                  machine, DLL_MachineName(machine));
    return text;
}

// Looks for an interpreter segment, which programs normally carry and ordinary shared libraries do
// not. The ELF type alone is not enough, because position-independent programs have the same type
// as libraries.
bool HasProgramInterpreter(std::FILE* f)
{
    uint64_t table = 0;
    uint16_t entrySize = 0;
    uint16_t count = 0;
    // In the 64-bit layout these are the program header table's position, entry size and entry
    // count. With the table at 64 and entries of 56 bytes, entry 2 is read at 176.
    if (!ReadValue(f, 32, table) || !ReadValue(f, 54, entrySize) || !ReadValue(f, 56, count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t type = 0;
        if (!ReadValue(f, static_cast<long>(table + static_cast<uint64_t>(i) * entrySize), type))
            return false;
        if (type == kProgramInterpreter)
            return true;
    }
    return false;
}

std::string InspectElf(std::FILE* f)
{
    uint8_t elfClass = 0;
    uint16_t type = 0;
    uint16_t machine = 0;
    if (!ReadValue(f, 4, elfClass) || !ReadValue(f, 16, type) || !ReadValue(f, 18, machine))
        return "Couldn't read the ELF header of the file.";
    // Tested before the rest, since HasProgramInterpreter uses offsets of the 64-bit layout only.
    if (elfClass != kElfClass64)
        return "The file is a 32-bit library, the game is 64-bit.";
    char text[160];
    if (machine != kOwnElfMachine) {
        std::snprintf(text, sizeof text, "Machine type mismatch - library is type %u (%s), game is type %u (%s).",
                      machine, NativeLibrary_ElfMachineName(machine), kOwnElfMachine,
                      NativeLibrary_ElfMachineName(kOwnElfMachine));
        return text;
    }
    if (type == kElfTypeExecutable || HasProgramInterpreter(f))
        return "The file is a program, not a shared library.";
    return "";
}

std::string InspectSignature(std::FILE* f, long size)
{
    uint8_t bytes[4] = {};
    if (!ReadAt(f, 0, bytes, sizeof bytes))
        return "Couldn't check the signature of the file.";
    uint32_t signature = 0;
    std::memcpy(&signature, bytes, sizeof signature);
    // MZ is only two bytes long, so the upper half of the word is masked off.
    if ((signature & 0xffff) == kPeSignature)
        return InspectWindowsLibrary(f, size);
    if (signature == kElfSignature)
        return InspectElf(f);
    const bool macLibrary = ((bytes[0] == 0xCE || bytes[0] == 0xCF) && bytes[1] == 0xFA && bytes[2] == 0xED &&
                             bytes[3] == 0xFE) ||
                            (bytes[0] == 0xCA && bytes[1] == 0xFE && bytes[2] == 0xBA && bytes[3] == 0xBE);
    char text[160];
    // The word is printed as read, in little-endian order: a file starting with "abcd" shows
    // 0x64636261.
    std::snprintf(text, sizeof text, "The file is not a valid shared library (expected an ELF signature, got 0x%08x).%s",
                  signature, macLibrary ? " Looks like a Mac binary (DyLib)." : "");
    return text;
}

} // namespace

std::string DLL_Inspect(const char* path)
{
    struct stat info{};
    if (stat(path, &info) != 0)
        return "File doesn't exist.";
    // Opening a directory for reading can succeed, so it is ruled out before fopen.
    if (S_ISDIR(info.st_mode))
        return "Path points to a directory, not a file.";
    const File f(std::fopen(path, "rb"));
    if (!f)
        return "Couldn't open the file for inspection.";
    const long size = static_cast<long>(info.st_size);
    if (size == 0)
        return "The file is empty.";
    if (size <= kSmallestLibrary)
        return "The file is too small to be a valid shared library.";
    return InspectSignature(f.get(), size);
}

const char* DLL_MachineName(uint32_t machine)
{
    return NameIn(kPeMachines, machine);
}

const char* NativeLibrary_ElfMachineName(uint32_t machine)
{
    return NameIn(kElfMachines, machine);
}
