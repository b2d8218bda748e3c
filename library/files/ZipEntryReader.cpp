#include "library/files/ZipEntryReader.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

const ZipLimits kZipExtractLimits = {256ull << 20, 1ull << 30};

namespace
{
// The longest path a written entry may have; longer ones are refused rather
// than cut, since a cut path names another file.
constexpr size_t kMaxPath = 1023;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Links are refused: the bytes would be written as a plain file whose
// meaning differs from the archive's.
bool IsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Always false: the refused entry is not taken.
bool Refuse(const char* name, const char* why)
{
    g_pMainConsole->Output("UNZIP: Refused entry %s: %s\n", name, why);
    return false;
}

// Reads the whole entry into a new block; null when it could not be read in
// full (reported).
uint8_t* ReadEntry(zip_t* archive, const char* name, zip_uint64_t size)
{
    zip_file_t* entry = zip_fopen(archive, name, ZIP_FL_NOCASE);
    if (entry == nullptr)
    {
        Refuse(name, "cannot be opened");
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    zip_uint64_t got = 0;
    while (data != nullptr && got < size)
    {
        const zip_int64_t read = zip_fread(entry, data + got, size - got);
        if (read <= 0)
            break;
        if (static_cast<zip_uint64_t>(read) < size - got)
            std::puts("read underflow detected");
        got += static_cast<zip_uint64_t>(read);
    }
    zip_fclose(entry);
    // A short entry is damaged: writing it would pass it off as whole.
    if (data != nullptr && got < size)
    {
        Refuse(name, "its data is shorter than its size");
        MemoryManager::Free(data);
        return nullptr;
    }
    return data;
}

// True when the entry was taken: written, or empty (nothing to write).
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const char* destination, const ZipLimits& limits,
    ZipEntryWriter write, uint64_t& written)
{
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (name == nullptr)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, ZIP_FL_NOCASE, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return Refuse(name, "its size cannot be read");
    if (stat.size == 0)
        return true;
    if (!Zip_EntryNameIsSafe(name))
        return Refuse(name, "its name leaves the destination folder");
    if (IsLink(archive, index))
        return Refuse(name, "it is a link");
    if (stat.size > limits.maxEntryBytes || stat.size > static_cast<zip_uint64_t>(INT32_MAX) ||
        written + stat.size > limits.maxTotalBytes)
        return Refuse(name, "its size is over the limit");
    char path[kMaxPath + 1];
    const int length = std::snprintf(path, sizeof path, "%s/%s", destination, name);
    if (length < 0 || static_cast<size_t>(length) > kMaxPath)
        return Refuse(name, "its path is too long");
    uint8_t* data = ReadEntry(archive, name, stat.size);
    if (data == nullptr)
        return false;
    written += stat.size;
    const bool stored = write(path, data, static_cast<int32_t>(stat.size));
    if (!stored)
        g_pMainConsole->Output("UNZIP: Failed to write compressed file entry :o\n");
    MemoryManager::Free(data);
    return stored;
}
} // namespace

bool Zip_EntryNameIsSafe(const char* name)
{
    if (name == nullptr || name[0] == '\0' || IsSeparator(name[0]))
        return false;
    // A drive ("C:") makes the name absolute on the systems that have them.
    if (std::strlen(name) >= 2 && name[1] == ':')
        return false;
    for (const char* part = name; *part != '\0';)
    {
        size_t length = 0;
        while (part[length] != '\0' && !IsSeparator(part[length]))
            ++length;
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part += length;
        if (*part != '\0')
            ++part;
    }
    return true;
}

int32_t Zip_ExtractEntries(zip_t* archive, const char* destination, const ZipLimits& limits, ZipEntryWriter write)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    uint64_t written = 0;
    int32_t taken = 0;
    for (zip_int64_t i = 0; i < count; ++i)
        taken += ExtractEntry(archive, static_cast<zip_uint64_t>(i), destination, limits, write, written) ? 1 : 0;
    return taken;
}
