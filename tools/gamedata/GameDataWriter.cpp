/*
 * Collects chunks in memory and links them into one file image. Builders append bytes and record
 * references to strings or to positions in other chunks, leaving placeholder words behind. Build
 * first lays out all the chunks, then copies their data and overwrites the placeholders with file
 * offsets. Builders share one string pool, and the string table is generated from it during Build.
 */
#include "tools/gamedata/GameDataWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace gamedata {

namespace {

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    std::memcpy(out.data() + at, &v, 4);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    out.resize(out.size() + 4);
    PutU32(out, out.size() - 4, v);
}

// STRG data for strings whose chunk data starts at dataStart; fills the
// image offset of every string's characters.
std::vector<uint8_t> BuildStringTable(const StringPool& pool, uint32_t dataStart, std::vector<uint32_t>& textOffsets)
{
    const auto& strings = pool.Strings();
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(strings.size()));
    // The records follow the count and the offset table. For "ab" and "c" they start at 12 and 12
    // + 4 + 2 + 1 = 19 from the chunk data.
    size_t recordAt = 4 + 4 * strings.size();
    for (const std::string& s : strings) {
        AppendU32(out, static_cast<uint32_t>(dataStart + recordAt));
        // The table entry points at the length word, while references from other chunks point 4
        // bytes further, at the characters. The order matches the pool, so an interned index
        // selects its offset here.
        textOffsets.push_back(static_cast<uint32_t>(dataStart + recordAt + 4));
        recordAt += 4 + s.size() + 1;
    }
    for (const std::string& s : strings) {
        AppendU32(out, static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    return out;
}

} // namespace

uint32_t Tag(std::string_view tag)
{
    if (tag.size() != 4)
        throw std::invalid_argument("chunk tags have four characters");
    uint32_t v = 0;
    // The first character ends up in the lowest byte, so a little-endian host writes the tag in
    // reading order: "FORM" becomes 0x4D524F46.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(tag[static_cast<size_t>(i)]);
    return v;
}

// Equal texts share one index, and an index stays valid because strings are only appended here.
uint32_t StringPool::Intern(std::string_view text)
{
    auto found = m_index.find(text);
    if (found != m_index.end())
        return found->second;
    auto index = static_cast<uint32_t>(m_strings.size());
    m_strings.emplace_back(text);
    m_index.emplace(std::string(text), index);
    return index;
}

ChunkBuilder& ChunkBuilder::U8(uint8_t v)
{
    m_data.push_back(v);
    return *this;
}

ChunkBuilder& ChunkBuilder::U16(uint16_t v)
{
    return Bytes(&v, 2);
}

ChunkBuilder& ChunkBuilder::U32(uint32_t v)
{
    return Bytes(&v, 4);
}

ChunkBuilder& ChunkBuilder::U64(uint64_t v)
{
    return Bytes(&v, 8);
}

ChunkBuilder& ChunkBuilder::F32(float v)
{
    return Bytes(&v, 4);
}

ChunkBuilder& ChunkBuilder::Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
    return *this;
}

ChunkBuilder& ChunkBuilder::Zeros(size_t count)
{
    m_data.resize(m_data.size() + count, 0);
    return *this;
}

ChunkBuilder& ChunkBuilder::StringOffset(std::string_view text)
{
    // The reference must take the position before U32 moves it on. The 0 holds the place until
    // Build.
    m_references.push_back(Reference{Position(), RefKind::String, m_strings->Intern(text), 0});
    return U32(0);
}

ChunkBuilder& ChunkBuilder::ChunkOffset(const ChunkBuilder& target, uint32_t position)
{
    m_references.push_back(Reference{Position(), RefKind::Chunk, target.Index(), position});
    return U32(0);
}

// Fills a word that was written earlier, so at must lie inside the existing data. The target
// position counts from the start of the target chunk's data.
void ChunkBuilder::ChunkOffsetAt(uint32_t at, const ChunkBuilder& target, uint32_t position)
{
    m_references.push_back(Reference{at, RefKind::Chunk, target.Index(), position});
}

uint32_t ChunkBuilder::ReadU32(uint32_t position) const
{
    uint32_t v;
    std::memcpy(&v, m_data.data() + position, 4);
    return v;
}

// The four bytes must exist already. A value patched where a reference is also registered is
// replaced in Build's output.
void ChunkBuilder::PatchU32(uint32_t position, uint32_t value)
{
    std::memcpy(m_data.data() + position, &value, 4);
}

ChunkBuilder& GameDataWriter::AddChunk(std::string_view tag)
{
    return m_chunks.emplace_back(Tag(tag), m_chunks.size(), *m_strings);
}

// Fixes the table's place among the chunks; further calls change nothing. The chunk added here is
// a stand-by whose data Build replaces with the generated table.
void GameDataWriter::AddStringTable()
{
    if (m_stringTable == SIZE_MAX)
        m_stringTable = AddChunk("STRG").Index();
}

std::vector<uint8_t> GameDataWriter::Build() const
{
    size_t stringTable = m_stringTable;
    size_t chunkCount = m_chunks.size();
    // Without a fixed place the table goes last, and it is left out when no string was interned.
    if (stringTable == SIZE_MAX && !m_strings->Strings().empty())
        stringTable = chunkCount++; // appended after the last chunk

    // Lay out: the string table's size follows from the strings alone.
    std::vector<uint32_t> dataStart(chunkCount);
    std::vector<uint32_t> textOffsets;
    std::vector<uint8_t> strings;
    // The first 8 bytes are the FORM tag and size, and each chunk has an 8-byte header too. A
    // first chunk of 12 bytes has its data at 16, and the next chunk's data starts at 36.
    uint64_t at = 8;
    for (size_t i = 0; i < chunkCount; ++i) {
        dataStart[i] = static_cast<uint32_t>(at + 8);
        uint64_t size;
        if (i == stringTable) {
            strings = BuildStringTable(*m_strings, dataStart[i], textOffsets);
            size = strings.size();
        } else {
            size = m_chunks[i].Data().size();
        }
        at += 8 + size;
    }
    // The sum is 64-bit, so offsets that were cut to 32 bits above are rejected here before they
    // reach the output.
    if (at > UINT32_MAX)
        throw std::length_error("game data file larger than 4 GiB");

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(at));
    AppendU32(out, Tag("FORM"));
    AppendU32(out, static_cast<uint32_t>(at - 8));
    for (size_t i = 0; i < chunkCount; ++i) {
        bool isStrings = i == stringTable;
        const std::vector<uint8_t>& data = isStrings ? strings : m_chunks[i].Data();
        AppendU32(out, isStrings ? Tag("STRG") : m_chunks[i].GetTag());
        AppendU32(out, static_cast<uint32_t>(data.size()));
        size_t base = out.size();
        out.insert(out.end(), data.begin(), data.end());
        // An appended string table has no builder in m_chunks, so there are no references to look
        // up.
        if (isStrings && i >= m_chunks.size())
            continue;
        // All data starts are known by now, so a reference may point to a later chunk as well as
        // an earlier one.
        for (const ChunkBuilder::Reference& r : m_chunks[i].m_references) {
            uint32_t value = r.kind == ChunkBuilder::RefKind::String ? textOffsets.at(r.target)
                                                                     : dataStart.at(r.target) + r.offset;
            PutU32(out, base + r.position, value);
        }
    }
    return out;
}

// Exceptions from Build pass through to the caller; false covers only file errors.
bool GameDataWriter::WriteFile(const std::string& path) const
{
    return WriteImageFile(path, Build());
}

bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& image)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // The file is closed even after a short write, and the close result counts because buffered
    // bytes may fail only then. A failure can leave a partial file behind.
    return std::fclose(f) == 0 && ok;
}

} // namespace gamedata
