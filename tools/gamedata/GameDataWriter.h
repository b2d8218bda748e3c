// Composes a game data file in memory, chunk by chunk, and writes it out.
// Offsets between chunks (strings, bytecode occurrences, records) are only
// known once the file is laid out: builders record them as references and
// Build resolves them. Typed chunk writers live beside this file
// (GameDataChunks.h); anything else goes in as a raw chunk.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

uint32_t Tag(std::string_view tag);

// The strings of the string table ("STRG"), in first-use order.
class StringPool
{
public:
    uint32_t Intern(std::string_view text);
    const std::vector<std::string>& Strings() const { return m_strings; }

private:
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t, std::less<>> m_index;
};

class ChunkBuilder
{
public:
    ChunkBuilder(uint32_t tag, size_t index, StringPool& strings) : m_tag(tag), m_index(index), m_strings(&strings) {}

    uint32_t GetTag() const { return m_tag; }
    size_t Index() const { return m_index; }
    uint32_t Position() const { return static_cast<uint32_t>(m_data.size()); }
    const std::vector<uint8_t>& Data() const { return m_data; }

    ChunkBuilder& U8(uint8_t v);
    ChunkBuilder& U16(uint16_t v);
    ChunkBuilder& U32(uint32_t v);
    ChunkBuilder& S32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ChunkBuilder& U64(uint64_t v);
    // An IEEE single, little-endian like the integers.
    ChunkBuilder& F32(float v);
    ChunkBuilder& Bytes(const void* data, size_t size);
    ChunkBuilder& Zeros(size_t count);

    // u32 image offset of the characters of a string-table string.
    ChunkBuilder& StringOffset(std::string_view text);
    // Index of a string in the string table (bytecode string operands).
    uint32_t StringIndex(std::string_view text) { return m_strings->Intern(text); }
    // u32 image offset of a position inside a chunk (this one or another).
    ChunkBuilder& ChunkOffset(const ChunkBuilder& target, uint32_t position);
    // The same, for a u32 already written at a position of this chunk
    // (tables of offsets written before the records they point at).
    void ChunkOffsetAt(uint32_t at, const ChunkBuilder& target, uint32_t position);

    uint32_t ReadU32(uint32_t position) const;
    void PatchU32(uint32_t position, uint32_t value);

private:
    friend class GameDataWriter;
    enum class RefKind : uint8_t
    {
        String,
        Chunk,
    };
    struct Reference
    {
        uint32_t position; // where the u32 goes in this chunk
        RefKind kind;
        size_t target;     // string index or chunk index
        uint32_t offset;   // position inside the target chunk
    };

    uint32_t m_tag;
    size_t m_index;
    StringPool* m_strings;
    std::vector<uint8_t> m_data;
    std::vector<Reference> m_references;
};

// Movable, not copyable: chunk builders keep the address of the string pool.
class GameDataWriter
{
public:
    GameDataWriter() : m_strings(std::make_unique<StringPool>()) {}
    GameDataWriter(GameDataWriter&&) = default;
    GameDataWriter& operator=(GameDataWriter&&) = default;
    GameDataWriter(const GameDataWriter&) = delete;
    GameDataWriter& operator=(const GameDataWriter&) = delete;

    // A chunk appended at the end of the file; the reference stays valid.
    ChunkBuilder& AddChunk(std::string_view tag);
    // Places the string table here; without a call, a file that uses strings
    // gets it as its last chunk.
    void AddStringTable();
    StringPool& Strings() { return *m_strings; }

    std::vector<uint8_t> Build() const;
    bool WriteFile(const std::string& path) const;

private:
    std::unique_ptr<StringPool> m_strings;
    std::deque<ChunkBuilder> m_chunks;
    size_t m_stringTable = SIZE_MAX;
};

// Writes a built image to a file; false when it cannot be written.
bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& image);

} // namespace gamedata
