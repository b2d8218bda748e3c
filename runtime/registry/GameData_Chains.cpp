/*
 * Walks the linked occurrences of one variable or function through the bytecode, first to check
 * that the walk stays inside the image and later to overwrite each chain word with the resolved
 * id. Both walks take the same steps and share the helpers that locate a word and decode its
 * distance. Patching destroys the distances, so Chain_Check must run before Chain_Patch on the
 * same chain.
 */
#include "runtime/registry/GameData_Chains.h"

#include <cstring>

namespace {

int32_t SignExtend(uint32_t value, int bits)
{
    // Moves the field's sign bit to bit 31 so that the shift back copies it down: with 28 bits,
    // 0x0FFFFFFC becomes 0xFFFFFFC0 and then -4.
    uint32_t shift = 32u - static_cast<uint32_t>(bits);
    return static_cast<int32_t>(value << shift) >> shift;
}

} // namespace

uint32_t Chain_WordOffset(ChainKind kind, uint32_t occurrence)
{
    return kind == ChainKind::FunctionCurrent ? occurrence : occurrence + 4;
}

int32_t Chain_Distance(ChainKind kind, uint32_t word)
{
    switch (kind) {
    case ChainKind::VariableCurrent:
        return SignExtend(word, 28);
    case ChainKind::FunctionCurrent:
        return static_cast<int32_t>(word);
    case ChainKind::VariableOld:
    case ChainKind::FunctionOld:
        break;
    }
    return SignExtend(word, 29);
}

uint32_t Chain_Patched(ChainKind kind, uint32_t word, int32_t id)
{
    if (kind == ChainKind::VariableCurrent || kind == ChainKind::VariableOld)
        return (word & 0xF8000000u) | (static_cast<uint32_t>(id) & 0x07FFFFFFu);
    return static_cast<uint32_t>(id);
}

bool Chain_Check(const ChunkReader& chunk, const char* name, ChainKind kind, uint32_t first, uint32_t count,
                 uint64_t& budget)
{
    // Tested before the subtraction, which would otherwise wrap the unsigned budget.
    if (count > budget) {
        GameData_ReportDamage(chunk.Tag(), "%s: %u occurrences cannot fit the file", name, count);
        return false;
    }
    budget -= count;
    const GameDataImage& image = chunk.Image();
    int64_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        // The upper limit keeps occurrence + 4 from wrapping in 32 bits.
        if (at < 0 || at > UINT32_MAX - 4 || !image.Contains(Chain_WordOffset(kind, static_cast<uint32_t>(at)), 4)) {
            GameData_ReportDamage(chunk.Tag(), "%s: occurrence %u at offset %lld is outside the file", name, i,
                                  static_cast<long long>(at));
            return false;
        }
        uint32_t word = image.ReadU32(Chain_WordOffset(kind, static_cast<uint32_t>(at)));
        at += Chain_Distance(kind, word);
    }
    return true;
}

bool Chain_Patch(uint8_t* image, uint32_t imageSize, ChainKind kind, uint32_t first, uint32_t count, int32_t id)
{
    GameDataImage bounds{image, imageSize};
    int64_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        if (at < 0 || at > UINT32_MAX - 4 || !bounds.Contains(Chain_WordOffset(kind, static_cast<uint32_t>(at)), 4))
            return false;
        uint8_t* p = image + Chain_WordOffset(kind, static_cast<uint32_t>(at));
        uint32_t word;
        std::memcpy(&word, p, 4);
        uint32_t patched = Chain_Patched(kind, word, id);
        std::memcpy(p, &patched, 4);
        // Uses the word as it was read, since the bytes in the image now hold the id.
        at += Chain_Distance(kind, word);
    }
    return true;
}
