// Occurrence chains: each variable and function record of the game data
// names its first occurrence in the bytecode and a count; every occurrence's
// chain word holds the distance to the next one and is replaced by the
// resolved id at load. Chains are checked against the image when their chunk
// is read, so patching them later never leaves the image.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

enum class ChainKind : uint8_t
{
    VariableCurrent, // word 4 bytes after the occurrence; distance = low 28 bits, sign-extended
    VariableOld,     // word 4 bytes after the occurrence; distance = low 29 bits, sign-extended
    FunctionCurrent, // word at the occurrence; distance = the whole word
    FunctionOld,     // word 4 bytes after the occurrence; distance = low 29 bits, sign-extended
};

// Image offset of the chain word of an occurrence.
uint32_t Chain_WordOffset(ChainKind kind, uint32_t occurrence);
// Distance to the next occurrence encoded in a chain word.
int32_t Chain_Distance(ChainKind kind, uint32_t word);
// The word with the id patched in: variables keep the word's top 5 bits and
// take the id's low 27 bits; functions take the id whole.
uint32_t Chain_Patched(ChainKind kind, uint32_t word, int32_t id);

// Checks that all count chain words lie inside the image. budget is the
// number of occurrences the rest of the chunk may still walk (bounded by the
// image size so a damaged count cannot make the walk endless); it is lowered.
bool Chain_Check(const ChunkReader& chunk, const char* name, ChainKind kind, uint32_t first, uint32_t count,
                 uint64_t& budget);
// Writes the id into every chain word. Chains may share words in a damaged
// file, so each word is checked again: false when the walk would leave the
// image (the words patched so far stay patched).
bool Chain_Patch(uint8_t* image, uint32_t imageSize, ChainKind kind, uint32_t first, uint32_t count, int32_t id);
