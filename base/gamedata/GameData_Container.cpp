/*
 * Reads a container file whole into memory and walks its chunks in place. The cursor hands out
 * pointers into the image, which must therefore outlive them. Its bounds come from the image size;
 * it checks neither the form tag nor the form length, which have their own functions.
 */
#include "base/gamedata/GameData_Container.h"

#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Container_HasFormTag(const uint8_t* image, uint32_t size)
{
    return image != nullptr && size >= 4 &&
           (std::memcmp(image, "FORM", 4) == 0 || std::memcmp(image, "MROF", 4) == 0);
}

uint32_t Container_FormLength(const uint8_t* image, uint32_t size)
{
    return image != nullptr && size >= CONTAINER_HEADER_SIZE ? GameData_ReadU32(image + 4) : 0;
}

ChunkStep ChunkCursor::Next()
{
    if (m_offset >= m_size)
        return ChunkStep::End;
    // Recorded before the checks, so that Offset also names a header that fails them.
    m_chunkOffset = static_cast<uint32_t>(m_offset);
    if (m_size - m_offset < CHUNK_HEADER_SIZE)
        return ChunkStep::Truncated;
    m_tag = GameData_ReadU32(m_image + m_offset);
    m_length = GameData_ReadU32(m_image + m_offset + 4);
    uint64_t data = m_offset + CHUNK_HEADER_SIZE;
    // Compared with the room left, as adding to the length could overflow in 32 bits. In an image
    // of 100 bytes, a header at 80 puts its data at 88 and allows a length of at most 12. A
    // failure does not advance the cursor, so another call gives Truncated again.
    if (m_length > m_size - data)
        return ChunkStep::Truncated;
    m_data = m_image + data;
    m_offset = data + m_length;
    return ChunkStep::Chunk;
}

namespace
{

bool ReadWhole(int fd, uint8_t* block, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, block + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that the file ended before the length fstat gave; a partial image is refused.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

uint8_t* Container_ReadFile(const char* path, uint32_t& size)
{
    size = 0;
    // Not opened at all unless regular, and opened without waiting: a named
    // pipe or a device put in its place may block the open forever.
    if (!Container_FileExists(path))
        return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    uint8_t* block = nullptr;
    struct stat st;
    // Checked again on the open file, since the path may have changed hands after the first check.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= CONTAINER_MAX_SIZE) {
        const auto length = static_cast<size_t>(st.st_size);
        // The extra byte is not counted in size; an empty file asks for one byte and reports size
        // 0.
        block = static_cast<uint8_t*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, false));
        if (ReadWhole(fd, block, length)) {
            size = static_cast<uint32_t>(length);
        } else {
            MemoryManager::Free(block);
            block = nullptr;
        }
    }
    ::close(fd);
    return block;
}

bool Container_FileExists(const char* path)
{
    struct stat st;
    return path != nullptr && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
