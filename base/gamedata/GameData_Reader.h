// Bounds-checked access to the loaded game data image. Every record, string
// and offset that a chunk reader takes from the file goes through these
// checks first, so a damaged file ends the load with a message instead of a
// read or write outside the image.
#pragma once

#include <cstdint>
#include <string>
#include <cstring>

// Four-character chunk tags compared as one little-endian u32.
constexpr uint32_t GameData_Tag(const char (&text)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

// Unaligned little-endian reads of bytes already known to lie in the image.
inline uint32_t GameData_ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint16_t GameData_ReadU16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The tag as zero-terminated text for log lines.
struct TagText
{
    char text[5];
};
TagText GameData_TagText(uint32_t tag);

// The image a chunk lives in: [base, base + size).
struct GameDataImage
{
    const uint8_t* base = nullptr;
    uint32_t size = 0;

    bool Contains(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    // Offset of a pointer into the image (the pointer must lie inside it).
    uint32_t OffsetOf(const void* p) const
    {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - base);
    }
    uint32_t ReadU32(uint32_t offset) const; // caller has checked Contains(offset, 4)
    // The zero-terminated text at offset, or null when the offset lies outside
    // the image or the text has no terminator before the image ends.
    const char* StringAt(uint32_t offset) const;
};

// A chunk's data inside the image, with checked reads relative to its start.
class ChunkReader
{
public:
    ChunkReader(const GameDataImage& image, uint32_t tag, const uint8_t* data, uint32_t length);

    const GameDataImage& Image() const { return m_image; }
    uint32_t Tag() const { return m_tag; }
    uint32_t Length() const { return m_length; }
    const uint8_t* Data() const { return m_data; }
    // Image offset of the chunk data.
    uint32_t Start() const { return m_start; }

    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_length && length <= m_length - offset; }
    // Reads of chunk-relative fields: false (and a damage report naming the
    // chunk and the field) when the field lies outside the chunk.
    bool U32(uint32_t offset, uint32_t& out, const char* what) const;
    bool S32(uint32_t offset, int32_t& out, const char* what) const;
    // A u32 string offset read at a chunk-relative field and resolved
    // against the image; 0 gives null when allowNull, else damage.
    bool String(uint32_t offset, const char*& out, const char* what, bool allowNull = false) const;
    // Resolves an image offset to a string; same rules as String.
    bool StringAtImageOffset(uint32_t imageOffset, const char*& out, const char* what, bool allowNull = false) const;
    // A table of count u32 entries at a chunk-relative offset.
    bool Table(uint32_t offset, uint32_t count, uint32_t entrySize, const char* what) const;
    // A record of size bytes at an image offset.
    bool ImageRecord(uint32_t imageOffset, uint32_t size, const char* what) const;

private:
    const GameDataImage& m_image;
    uint32_t m_tag;
    const uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_start;
};

// Damage reports: the first report of a load is logged on the main console
// as "Game data is damaged: chunk <tag>: <detail> (file <path>)" (without the
// chunk for tag 0, without the file when no path is known) and marks the load
// as failed; the chunk walk stops at the next chunk boundary.
void GameData_ReportDamage(uint32_t tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool GameData_IsDamaged();
// Also forgets the problem noted for the user.
void GameData_ClearDamage();

// What the user is told when the game cannot be loaded: the first problem a
// load meets, in plain words; a damage report notes one of kind Damaged.
enum class LoadProblem
{
    None,
    NotGameData, // empty, or not a game data file at all
    Damaged,     // cut short or damaged
    Unknown,     // holds parts this runner does not know
};
void GameData_NoteProblem(LoadProblem kind, const std::string& detail);
bool GameData_HasProblem();
// One paragraph for standard error: which file, what is wrong with it and
// what to do.
std::string GameData_LoadFailureText(const std::string& file);
