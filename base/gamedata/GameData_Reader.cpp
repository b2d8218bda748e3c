/*
 * Checks offsets taken from the file against the chunk or the whole image, and turns the first
 * failure into a console line and a text for the user. Chunk fields are read through U32, on which
 * S32 and String build; values that are image offsets are then checked against the image instead.
 * A failed check calls GameData_ReportDamage, which sets s_damaged and notes the problem. Both
 * statics outlive a load, so GameData_ClearDamage must run before another load can record its own
 * problem.
 */
#include "base/gamedata/GameData_Reader.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_File.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Set by damage reports alone: a problem noted directly as NotGameData or Unknown leaves it false,
// so GameData_HasProblem covers more than GameData_IsDamaged.
bool s_damaged = false;

struct NotedProblem
{
    LoadProblem kind = LoadProblem::None;
    std::string detail;
};
NotedProblem s_problem;

// What to do, by kind of problem.
const char* AdviceFor(LoadProblem kind)
{
    switch (kind) {
    case LoadProblem::NotGameData:
        return "Start the runner with -game and the game's data file (usually data.win).";
    case LoadProblem::Damaged:
        return "Copy or download the game's data file again.";
    case LoadProblem::Unknown:
        return "The file was made for another version of the runner; use the runner it was made for.";
    case LoadProblem::None:
        break;
    }
    return "The file may be damaged or made for another version of the runner; the lines above tell more.";
}

} // namespace

void GameData_NoteProblem(LoadProblem kind, const std::string& detail)
{
    // The first problem stays; a later one is dropped until GameData_ClearDamage resets the kind
    // to None.
    if (s_problem.kind == LoadProblem::None)
        s_problem = NotedProblem{kind, detail};
}

bool GameData_HasProblem()
{
    return s_problem.kind != LoadProblem::None;
}

std::string GameData_LoadFailureText(const std::string& file)
{
    std::string text = "Cannot load the game from " + (file.empty() ? std::string("its data file") : file);
    switch (s_problem.kind) {
    case LoadProblem::NotGameData:
        text += ": it is not a game data file (" + s_problem.detail + ").";
        break;
    case LoadProblem::Damaged:
        text += ": the file is damaged or incomplete (" + s_problem.detail + ").";
        break;
    case LoadProblem::Unknown:
        text += ": " + s_problem.detail + ".";
        break;
    case LoadProblem::None:
        text += ".";
        break;
    }
    return text + " " + AdviceFor(s_problem.kind);
}

TagText GameData_TagText(uint32_t tag)
{
    TagText t{};
    for (int i = 0; i < 4; ++i) {
        // The lowest byte is the first letter: 0x384E4547 gives 47, 45, 4E, 38, which reads GEN8.
        char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        // Tags of damaged files may hold anything: keep log lines printable.
        t.text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    t.text[4] = '\0';
    return t;
}

uint32_t GameDataImage::ReadU32(uint32_t offset) const
{
    return GameData_ReadU32(base + offset);
}

const char* GameDataImage::StringAt(uint32_t offset) const
{
    // An offset equal to size is refused too, so size - offset below is at least 1 and cannot
    // wrap.
    if (base == nullptr || offset >= size)
        return nullptr;
    const void* end = std::memchr(base + offset, 0, size - offset);
    return end != nullptr ? reinterpret_cast<const char*>(base + offset) : nullptr;
}

// The reader keeps a reference to the image, which must outlive it; data must point into that
// image for m_start to hold.
ChunkReader::ChunkReader(const GameDataImage& image, uint32_t tag, const uint8_t* data, uint32_t length)
    : m_image(image)
    , m_tag(tag)
    , m_data(data)
    , m_length(length)
    , m_start(image.OffsetOf(data))
{
}

bool ChunkReader::U32(uint32_t offset, uint32_t& out, const char* what) const
{
    // Has compares in 64 bits without adding, so a huge offset cannot wrap past the test. In a
    // chunk of 10 bytes, offset 6 passes and 7 fails.
    if (!Has(offset, 4)) {
        GameData_ReportDamage(m_tag, "%s at chunk offset %u lies past the chunk end (%u bytes)", what, offset,
                              m_length);
        return false;
    }
    out = GameData_ReadU32(m_data + offset);
    return true;
}

bool ChunkReader::S32(uint32_t offset, int32_t& out, const char* what) const
{
    uint32_t v;
    if (!U32(offset, v, what))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ChunkReader::String(uint32_t offset, const char*& out, const char* what, bool allowNull) const
{
    uint32_t imageOffset;
    return U32(offset, imageOffset, what) && StringAtImageOffset(imageOffset, out, what, allowNull);
}

bool ChunkReader::StringAtImageOffset(uint32_t imageOffset, const char*& out, const char* what, bool allowNull) const
{
    if (imageOffset == 0 && allowNull) {
        out = nullptr;
        return true;
    }
    out = m_image.StringAt(imageOffset);
    if (out == nullptr) {
        GameData_ReportDamage(m_tag, "%s: string offset %u is outside the file or unterminated", what, imageOffset);
        return false;
    }
    return true;
}

bool ChunkReader::Table(uint32_t offset, uint32_t count, uint32_t entrySize, const char* what) const
{
    // The product is taken in 64 bits: 0x40000000 entries of 4 bytes would wrap to 0 in 32 bits
    // and pass.
    if (!Has(offset, static_cast<uint64_t>(count) * entrySize)) {
        GameData_ReportDamage(m_tag, "%s: %u entries of %u bytes do not fit the chunk (%u bytes)", what, count,
                              entrySize, m_length);
        return false;
    }
    return true;
}

bool ChunkReader::ImageRecord(uint32_t imageOffset, uint32_t size, const char* what) const
{
    // Tested against the whole image, not this chunk. Offset 0 lies inside the image but counts as
    // no record.
    if (imageOffset == 0 || !m_image.Contains(imageOffset, size)) {
        GameData_ReportDamage(m_tag, "%s: record offset %u (%u bytes) is outside the file", what, imageOffset, size);
        return false;
    }
    return true;
}

void GameData_ReportDamage(uint32_t tag, const char* format, ...)
{
    if (s_damaged)
        return;
    s_damaged = true;
    char detail[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters and still terminated.
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    // If another problem was noted earlier, the user still sees that one, while the load counts as
    // damaged.
    GameData_NoteProblem(LoadProblem::Damaged,
                         tag == 0 ? std::string(detail) : "chunk " + std::string(GameData_TagText(tag).text) + ": " + detail);
    const std::string& file = g_GameData.path;
    const std::string where = file.empty() ? std::string() : " (file " + file + ")";
    if (tag == 0)
        g_pMainConsole->Output("Game data is damaged: %s%s\n", detail, where.c_str());
    else
        g_pMainConsole->Output("Game data is damaged: chunk %s: %s%s\n", GameData_TagText(tag).text, detail,
                               where.c_str());
}

bool GameData_IsDamaged()
{
    return s_damaged;
}

void GameData_ClearDamage()
{
    s_damaged = false;
    s_problem = NotedProblem{};
}
