// The sprite table: slots of sprites addressed by index (a script's sprite
// id) with their names and a name index. Slots are never reused.
#pragma once

#include <array>
#include <cstdint>

class CSprite;
class ChunkReader;

// Deletes every sprite and name and empties the name index.
void Sprite_Init();
// Reads the sprite chunk into the table; false when a record is damaged.
bool Sprite_Load(const ChunkReader& chunk);
void Sprite_FreeAll();

CSprite* Sprite_Data(int32_t index);
bool Sprite_Exists(int32_t index);
// Index of the sprite with this name, or -1.
int32_t Sprite_Find(const char* name);
const char* Sprite_GetName(int32_t index);
int32_t Sprite_Count();
// Appends an empty sprite named "__newsprite<index>"; its index.
int32_t Sprite_AddEmpty();
bool Sprite_Delete(int32_t index);
// Takes back the last slot appended (a failed add): the table shrinks by one.
void Sprite_DropLast();
// The sprite of a slot, made (without a name) when the slot is empty; null
// for an index outside the table.
CSprite* Sprite_FillSlot(int32_t index);
// The slot's sprite takes its index and name from the table again, and the
// name is indexed again (after its frames were replaced).
void Sprite_Rebind(int32_t index);
// Appends an empty sprite for an extension and writes its index; the
// record {index, c, a, b, d}.
std::array<int32_t, 5> Sprite_AddForExtension(int32_t* index, int32_t a, int32_t b, int32_t c, int32_t d);
// Makes slot `destination` (filled when empty) a copy of sprite `source`.
bool Sprite_Assign(int32_t destination, int32_t source);
// Appends a copy of the sprite; its index, or -1.
int32_t Sprite_Duplicate(int32_t index);
// Makes the sprite one 64 x 64 frame of a disc in the drawing colour; its
// index, or -1 when it does not exist or the disc cannot be drawn.
int32_t Sprite_SetPlaceholderImage(int32_t index);
// Gives every sprite with CPU bitmaps its run-time pages and entries.
void Sprite_PrepareAll();
