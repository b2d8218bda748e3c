// The font table: fonts by id with their asset names. Ids index the table;
// a deleted font leaves an empty slot and added fonts always append, so ids
// are never reused.
#pragma once

#include <cstdint>

class CFontVr;
class ChunkReader;

// Initialises FreeType, then deletes every font and name.
void Font_Init();
// Reads the "FONT" chunk into the table; false when a record is damaged.
bool Font_LoadChunk(const ChunkReader& chunk);
// After every chunk is read: picks up the distance-field shader.
void Font_FindSDFShader();
CFontVr* Font_Data(int32_t id);
bool Font_Exists(int32_t id);
const char* Font_GetName(int32_t id);
int32_t Font_FindByName(const char* name);
int32_t Font_Count();
int32_t Font_AddFile(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* characters, bool proportional, int32_t separation);
bool Font_Delete(int32_t id);
// At program end: releases every font's texture, then empties the table.
void Font_Shutdown();
