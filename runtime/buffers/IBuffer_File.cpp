// Saving a buffer's used range as a file in the save area, and loading a
// file's bytes into a buffer.
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Range.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cstring>

bool IBuffer::SaveToFile(const char* name, int32_t offset, int32_t size)
{
    const BufferUsedRange range = Buffer_UsedRange(this, offset, size);
    // An empty range passes null with a count of 0, so no pointer is formed from a buffer without
    // memory.
    return LoadSave_WriteSaveFileOrWarn(name, range.count > 0 ? m_pData + range.offset : nullptr, range.count);
}

bool IBuffer::LoadFromFile(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset)
{
    if (name == nullptr || std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0)
        return false;
    int32_t length = 0;
    uint8_t* data = nullptr;
    // The save area is looked at first, so a saved file hides a bundled one of the same name.
    if (LoadSave_SaveFileExists(name))
        data = LoadSave_ReadSaveFile(name, &length);
    else if (LoadSave_FileExists(name))
        data = LoadSave_ReadBundleFile(name, &length);
    if (data == nullptr)
        return false;
    if (length > 0)
    {
        const int32_t a = std::clamp(sourceOffset, 0, length - 1);
        // A negative size means up to the end of the file. Length 100, offset 90 and size 20 give
        // 10 bytes; an offset of 150 is clamped to 99 and gives 1.
        const int32_t count = (size < 0 || int64_t{a} + size > length) ? length - a : size;
        const bool grow = m_type == BUFFER_GROW;
        if (grow || m_size > 0)
            Buffer_CopyMemoryToBuffer(this, data, length, a, count, destinationOffset, grow, Wraps(), false);
    }
    MemoryManager::Free(data);
    // True means that the file was read: it is also returned for an empty file, or when a buffer
    // of size 0 that cannot grow took nothing.
    return true;
}
