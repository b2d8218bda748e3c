// Readers of the sprites ("SPRT"), texture pages ("TXTR"),
// texture page entries ("TPAG"), texture groups ("TGIN") and embedded images
// ("EMBI") chunks, and the textures made after the chunk walk.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// The texture readers work in either chunk order; the sprite reader lives in
// graphics/sprites, the font reader in graphics/text (FontTable.h).
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

bool Sprite_LoadChunk(const ChunkReader& chunk);
void Sprite_FreeAll();
bool TXTR_Load(const ChunkReader& chunk);
bool TPAG_Load(const ChunkReader& chunk);
bool TextureGroup_LoadChunk(const ChunkReader& chunk);
bool EmbeddedImage_LoadChunk(const ChunkReader& chunk);
// Remembers the fallback image once every chunk is read, and forgets the
// file's TXTR map.
void Texture_CreateFallback();
// Forgets the TXTR map and page entries of the file being read.
void TextureChunks_Reset();
