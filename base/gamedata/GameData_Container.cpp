#include "base/gamedata/GameData_Container.h"

#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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
    m_chunkOffset = static_cast<uint32_t>(m_offset);
    if (m_size - m_offset < CHUNK_HEADER_SIZE)
        return ChunkStep::Truncated;
    m_tag = GameData_ReadU32(m_image + m_offset);
    m_length = GameData_ReadU32(m_image + m_offset + 4);
    uint64_t data = m_offset + CHUNK_HEADER_SIZE;
    if (m_length > m_size - data)
        return ChunkStep::Truncated;
    m_data = m_image + data;
    m_offset = data + m_length;
    return ChunkStep::Chunk;
}

uint8_t* Container_ReadFile(const char* path, uint32_t& size)
{
    size = 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return nullptr;
    uint8_t* block = nullptr;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    if (length >= 0 && static_cast<unsigned long>(length) < 0xFFFFFFFFul && std::fseek(f, 0, SEEK_SET) == 0) {
        block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
        if (std::fread(block, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length)) {
            size = static_cast<uint32_t>(length);
        } else {
            MemoryManager::Free(block);
            block = nullptr;
        }
    }
    std::fclose(f);
    return block;
}

bool Container_FileExists(const char* path)
{
    struct stat st;
    return path != nullptr && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
