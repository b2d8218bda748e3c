/*
 * Gives file-style reading and writing over a copy of the whole file held in memory. Opening loads
 * the content, the read, write and seek calls work on that buffer and one shared position, and
 * closing a handle opened for writing saves the whole buffer to its path. Nothing reaches storage
 * before FileHandle_Close, which also frees the handle. The position may lie past the end: reads
 * then find nothing, and a write fills the gap with zeros.
 */
#include "base/files/FileHandle.h"

#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct FileHandle
{
    std::vector<uint8_t> content;
    size_t position = 0;
    bool text = false;
    bool write = false;
    std::string path; // where a writing handle saves
};

namespace
{
bool Has(const char* mode, char letter) { return std::strchr(mode, letter) != nullptr; }

// The whole file into a new handle, or null.
FileHandle* ReadWhole(const char* path)
{
    int32_t size = 0;
    // The bundle is tried first, so a file found there hides a save file of the same path.
    uint8_t* data = LoadSave_ReadBundleFile(path, &size);
    if (data == nullptr)
        data = LoadSave_ReadSaveFile(path, &size);
    if (data == nullptr)
        return nullptr;
    auto* handle = new FileHandle;
    handle->content.assign(data, data + size);
    MemoryManager::Free(data);
    return handle;
}

// Overwrites from the position on and grows the content only as needed; it never shortens it. With
// 4 bytes of content and position 6, writing 2 bytes gives 8, with zeros at 4 and 5.
void WriteAt(FileHandle* handle, const uint8_t* data, size_t size)
{
    const size_t end = handle->position + size;
    if (end > handle->content.size())
        handle->content.resize(end, 0);
    std::copy(data, data + size, handle->content.begin() + static_cast<std::ptrdiff_t>(handle->position));
    handle->position = end;
}

constexpr size_t kLongestNumberText = 512;

bool AtLineEnd(uint8_t byte) { return byte == '\r' || byte == '\n'; }
} // namespace

FileHandle* FileHandle_Open(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    FileHandle* handle = nullptr;
    // A mode with only 'w' skips the read, so it starts empty and closing replaces the old file,
    // even when nothing was written.
    if (Has(mode, 'r') || Has(mode, 'a'))
    {
        handle = ReadWhole(path);
        // Text mode starts behind a UTF-8 byte order mark. The mark stays in the content, so
        // saving keeps it and positions and sizes count it.
        if (handle != nullptr && Has(mode, 't') && handle->content.size() > 2 && handle->content[0] == 0xEF &&
            handle->content[1] == 0xBB && handle->content[2] == 0xBF)
            handle->position = 3;
    }
    if (Has(mode, 'w') || Has(mode, 'a') || Has(mode, '+'))
    {
        if (handle != nullptr && Has(mode, 'a'))
            handle->position = handle->content.size();
        // A missing file gives an empty handle for the writing modes, "r+" included; plain 'r'
        // returns null.
        if (handle == nullptr)
            handle = new FileHandle;
        handle->path = path;
        handle->write = true;
    }
    if (handle != nullptr)
        handle->text = Has(mode, 't');
    return handle;
}

// The bytes are copied, so the caller may release its own. The handle has no path and is not
// marked for writing, so closing it saves nothing.
FileHandle* FileHandle_OpenBytes(const void* data, size_t size)
{
    auto* handle = new FileHandle;
    const auto* bytes = static_cast<const uint8_t*>(data);
    handle->content.assign(bytes, bytes + size);
    return handle;
}

void FileHandle_Close(FileHandle* handle)
{
    if (handle == nullptr)
        return;
    // A target that cannot be written loses the data, as a failed save does;
    // the log says so.
    if (handle->write && !handle->path.empty())
        LoadSave_WriteSaveFileOrWarn(handle->path.c_str(), handle->content.data(),
                                     static_cast<int32_t>(handle->content.size()));
    delete handle;
}

uint8_t FileHandle_ReadChar(FileHandle* handle)
{
    // The position moves on even past the end. 0xFF can also be a real byte, so only
    // FileHandle_Eof, asked before the read, tells the two apart.
    const size_t at = handle->position++;
    return at < handle->content.size() ? handle->content[at] : 0xFF;
}

size_t FileHandle_ReadReal(FileHandle* handle, double* value)
{
    const size_t size = handle->content.size();
    size_t at = std::min(handle->position, size);
    // Skipped here, before the copy is cut, so that a long run of blanks does not use up the room
    // for the number.
    while (at < size && std::isspace(handle->content[at]) != 0)
        ++at;
    // strtod needs a terminated text: a copy of what can follow, bounded so
    // that reading many numbers from a large file stays linear.
    const size_t end = std::min(size, at + kLongestNumberText);
    const std::string digits(handle->content.begin() + static_cast<std::ptrdiff_t>(at),
                             handle->content.begin() + static_cast<std::ptrdiff_t>(end));
    char* stop = nullptr;
    *value = std::strtod(digits.c_str(), &stop);
    const size_t used = static_cast<size_t>(stop - digits.c_str());
    // No number: the position stays where it was, in front of any blanks skipped above.
    if (used == 0)
    {
        *value = 0.0;
        return 0;
    }
    // The count includes the leading blanks: for "  12.5 x" from position 0, at is 2 and used is
    // 4, so 6 is returned and the position is 6.
    const size_t consumed = at + used - handle->position;
    handle->position = at + used;
    return consumed;
}

size_t FileHandle_WriteText(FileHandle* handle, const char* text)
{
    const size_t length = std::strlen(text);
    size_t needCr = 0;
    // Counts newlines without a CR before them; existing CR LF pairs are left alone. "a\nb" is
    // stored as 4 bytes, and that stored size is returned, not the length of the text. Only this
    // text is looked at, so a newline at its start always gets a CR.
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ++needCr;
    if (needCr == 0)
    {
        WriteAt(handle, reinterpret_cast<const uint8_t*>(text), length);
        return length;
    }
    std::string converted;
    converted.reserve(length + needCr);
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    WriteAt(handle, reinterpret_cast<const uint8_t*>(converted.data()), converted.size());
    return converted.size();
}

size_t FileHandle_ReadBytes(void* data, size_t size, size_t count, FileHandle* handle)
{
    const size_t available = handle->position < handle->content.size() ? handle->content.size() - handle->position : 0;
    // Counts bytes, not items as fread does, and may end inside an item: size 4 and count 3 with
    // 10 bytes left moves and returns 10.
    const size_t moved = std::min(size * count, available);
    std::memcpy(data, handle->content.data() + handle->position, moved);
    handle->position += moved;
    return moved;
}

size_t FileHandle_WriteBytes(const void* data, size_t size, size_t count, FileHandle* handle)
{
    WriteAt(handle, static_cast<const uint8_t*>(data), size * count);
    return size * count;
}

int64_t FileHandle_Seek(FileHandle* handle, int64_t offset, int origin)
{
    // Origins 0, 1 and 2 count from the start, the position and the end; another value leaves the
    // position alone. A target before the start becomes 0, one past the end is kept.
    int64_t base = 0;
    if (origin == 1)
        base = static_cast<int64_t>(handle->position);
    else if (origin == 2)
        base = static_cast<int64_t>(handle->content.size());
    else if (origin != 0)
        return static_cast<int64_t>(handle->position);
    handle->position = static_cast<size_t>(std::max<int64_t>(0, base + offset));
    return static_cast<int64_t>(handle->position);
}

int64_t FileHandle_Position(const FileHandle* handle) { return static_cast<int64_t>(handle->position); }

int64_t FileHandle_Size(const FileHandle* handle) { return static_cast<int64_t>(handle->content.size()); }

bool FileHandle_Eof(const FileHandle* handle) { return handle->position >= handle->content.size(); }

bool FileHandle_Eoln(const FileHandle* handle)
{
    // The end counts as a line end, and testing it first keeps the index inside the content.
    return FileHandle_Eof(handle) || AtLineEnd(handle->content[handle->position]);
}
